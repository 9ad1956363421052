/*
 * Describes the UI configuration to the engine's reflection and checks its templates.
 */
#include "framework/ui/ui_config.h"

#include "engine/core/log.h"
#include "framework/ui/ui_entity.h"

namespace Trevalo::Core::UI {

ENGINE_RECORD(UIEntityData, "Trevalo.Core.UI.UIEntityData") {
    r.Field("Prefab", &UIEntityData::Prefab).Field("LoadAtStartUp", &UIEntityData::LoadAtStartUp);
}

ENGINE_REFLECT(UIConfig, "Trevalo.Core.UI.UIConfig") { r.Field("UIEntities", &UIConfig::UIEntities); }

int UIConfig::Validate() {
    int cleared = 0;
    for (UIEntityData& entry : UIEntities) {
        Engine::SceneObject* prefab = entry.Prefab.Get();
        // An unset template is allowed and does not count as cleared: with one unset, one valid
        // and one invalid entry the result is 1.
        if (!prefab || prefab->GetComponent<UIEntity>()) continue;
        Engine::Log::Error("[UIConfig]: " + prefab->Name() + " should contain attached UIWindow script.");
        // Only the template is reset; the entry stays, so the list keeps its length and order.
        entry.Prefab = nullptr;
        ++cleared;
    }
    return cleared;
}

}  // namespace Trevalo::Core::UI
