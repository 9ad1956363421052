/*
 * Resolves a target and method name from content to a member function call. Registration stores a
 * wrapper under the pair of class type and name, and Invoke searches the target's components for a
 * matching pair. Registration must come before the click, or the lookup fails with a logged error.
 */
#include "game/legacy_ui/ui_click_actions.h"

#include <map>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace Oskerra::Quorrin::FrameworkUI {

namespace {
std::map<std::pair<std::type_index, std::string>, UIClickActions::Action>& Registry() {
    // Created on first use, so registering is possible even during static initialisation.
    static std::map<std::pair<std::type_index, std::string>, UIClickActions::Action> registry;
    return registry;
}
}  // namespace

ENGINE_RECORD(UIClickBinding, "Oskerra.Quorrin.FrameworkUI.UIClickBinding") { r.Field("target", &UIClickBinding::target).Field("method", &UIClickBinding::method); }

// Registering the same type and name again replaces the earlier action.
void UIClickActions::Add(std::type_index type, const std::string& name, Action action) { Registry()[{type, name}] = std::move(action); }

bool UIClickActions::Invoke(const UIClickBinding& binding) {
    Engine::SceneObject* target = binding.target.Get();
    if (!target) {
        Engine::Log::Error("[UIButton]: click target of \"" + binding.method + "\" is missing");
        return false;
    }
    for (const auto& component : target->Components()) {
        if (component->IsDestroyRequested()) continue;
        // Walks from the component's own class up to its bases, so a name registered for a derived
        // class wins over the same name on a base.
        for (const Engine::ClassInfo* cls = Engine::ClassRegistry::Of(*component); cls; cls = cls->Base()) {
            auto it = Registry().find({cls->type, binding.method});
            if (it == Registry().end()) continue;
            it->second(*component);
            return true;
        }
    }
    Engine::Log::Error("[UIButton]: " + target->Path() + " has no component with a click target \"" + binding.method + "\"");
    return false;
}

}  // namespace Oskerra::Quorrin::FrameworkUI
