#pragma once
// A behaviour that is found in the loaded scenes or created on first use, then reused. Once any
// behaviour of the class is destroyed (or the application quits) the singleton is shut down for the
// rest of the run and yields null with a warning.
//
// The shut-down flag and the instance are kept per runtime (one run of the game, or one test), not
// per process, so that every test starts from a live singleton.

#include <mutex>
#include <typeindex>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"

namespace Trevalo::Utilities {

/// Per-runtime state of every Singleton<T>.
class SingletonStates {
public:
    explicit SingletonStates(Engine::Runtime& runtime);
    struct State {
        bool shuttingDown = false;
        Engine::Handle<Engine::Object> instance;
    };
    State& Of(std::type_index type) { return _states[type]; }
    static SingletonStates& Current() { return Engine::Runtime::Current().Service<SingletonStates>(); }

private:
    std::unordered_map<std::type_index, State> _states;
};

template <class T>
class Singleton : public Engine::Behaviour {
public:
    /// The live instance, found (active objects of the loaded scenes) or created (a new object named
    /// after T that survives scene loads). Null, with a warning, once shut down.
    static T* Instance() {
        auto& state = SingletonStates::Current().Of(typeid(T));
        if (state.shuttingDown) {
            Engine::Log::Warning("[Singleton] Instance '" + Engine::TypeName::Full<T>() + "' already destroyed. Returning null.");
            return nullptr;
        }
        std::lock_guard lock(m_Lock);
        auto* instance = static_cast<T*>(state.instance.Get());
        if (!instance) {
            instance = Engine::World::Current().FindObjectOfType<T>();
            if (!instance) {
                Engine::SceneObject* go = Engine::World::Current().CreateObject(Engine::TypeName::Short<T>());
                instance = go->AddComponent<T>();
                Engine::World::Current().SurviveSceneLoads(go);
            }
            state.instance = instance;
        }
        return instance;
    }

protected:
    void WhenDestroyed() override { SingletonStates::Current().Of(typeid(T)).shuttingDown = true; }

private:
    static inline std::mutex m_Lock;
};

}  // namespace Trevalo::Utilities
