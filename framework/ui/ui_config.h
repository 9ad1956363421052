#pragma once
// The UI configuration asset: the windows and panels the UI manager creates at start, in list order.
// Its edit-time check (registered with the content validators) clears entries whose template carries
// no UI entity.

#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"

namespace Trevalo::Core::UI {

/// One entry of the configuration.
struct UIEntityData {
    ENGINE_REFLECTED_RECORD(UIEntityData)
    /// The template root to instantiate; it must carry a UIEntity (a window or a panel). May be unset:
    /// the entry is then skipped.
    Engine::Handle<Engine::SceneObject> Prefab;
    /// True: created in the manager's creation frame; false: later, one per update step.
    bool LoadAtStartUp = false;
};

class UIConfig : public Engine::Object {
    ENGINE_REFLECTED(UIConfig)
public:
    /// The entities to create, in list order.
    std::vector<UIEntityData> UIEntities;

    /// The edit-time check: logs "[UIConfig]: <template> should contain attached UIWindow script." for
    /// every set template without a UIEntity and clears that entry's template. Returns how many
    /// entries it cleared.
    int Validate();
};

}  // namespace Trevalo::Core::UI
