#pragma once
// Click wiring of the legacy kit from content: a button's onClick lists (target object, method)
// pairs, and the classes whose operations may be targets register them by name here. A click runs
// the method on the first component of the target object whose class, or one of its bases,
// registered that name.

#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace Engine { class SceneObject; }

namespace Oskerra::Quorrin::FrameworkUI {

/// One wired callback: content writes {"target": "#Path/To/Object", "method": "ShowSettings"}.
struct UIClickBinding {
    ENGINE_REFLECTED_RECORD(UIClickBinding)
    Engine::Handle<Engine::SceneObject> target;
    std::string method;
};

class UIClickActions {
public:
    using Action = std::function<void(Engine::Component&)>;
    /// Makes `method` of class T a click target under `name`.
    template <class T>
    static bool Register(const std::string& name, void (T::*method)()) {
        Add(typeid(T), name, [method](Engine::Component& c) { (static_cast<T&>(c).*method)(); });
        return true;
    }
    /// Runs the binding; logs an error and returns false when its target is gone or has no
    /// component that registered the method.
    static bool Invoke(const UIClickBinding& binding);

private:
    static void Add(std::type_index type, const std::string& name, Action action);
};

}  // namespace Oskerra::Quorrin::FrameworkUI
