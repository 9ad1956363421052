#include "framework/ui/ui_types.h"

#include "engine/assets/content_validators.h"
#include "engine/core/reflection.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_entity.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/ui_panel.h"
#include "framework/ui/ui_window.h"

namespace Trevalo::Core::UI {

void RegisterUiTypes() {
    Engine::RegisterReflected<UIConfig, UIEntityData, UIEntity, UIManager, UIPanel, UIWindowDependentPanel,
                              UISelfDependentPanel, UIPopUpPanel, UIWindow>();
    // The content checker reports a cleared window prefab as a correction (written back with --fix);
    // the logged line says why.
    Engine::ContentValidators::Register<UIConfig>(
        [](UIConfig& config, Engine::ValidationContext&) { config.Validate(); });
}

}  // namespace Trevalo::Core::UI
