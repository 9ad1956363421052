#pragma once
// The static facades over the SystemsContainer. Systems and ESystems are the same operations under two
// names; the start sequence calls ESystems::CreateAutomaticSystems() once, after the first scene has
// loaded, and later awaits ESystems::AllSystemsInitialization().

#include <string>

#include "engine/async/task.h"
#include "framework/ecs/systems_container.h"

namespace Trevalo::Core::ECS {

struct SystemsFacade {
    /// Switch the catalogued systems carrying `tag` off / on; nothing once the container is shut down.
    static void DisableSystemsWithTag(const std::string& tag);
    static void EnableSystemsWithTag(const std::string& tag);
    static void DisableAllRegisteredSystems();
    static void EnableAllRegisteredSystems();
    /// Creates the RegisterAutomatically systems on the container's object (once per run).
    static void CreateAutomaticSystems();

    /// Completes once a system of class T is catalogued and initialised (at once without a container).
    template <class T>
    static Engine::Task<> SystemInitialization() {
        auto* container = SystemsContainer::Instance();
        if (!container) co_return;
        co_await container->SystemInitializationAwaiter<T>();
    }
    /// Completes once the systems carrying `tag` (at least one) are initialised.
    static Engine::Task<> SystemsWithTagInitialization(std::string tag);
    /// Completes once the catalogued systems (at least one) are initialised.
    static Engine::Task<> AllSystemsInitialization();
};

struct Systems : SystemsFacade {};
struct ESystems : SystemsFacade {};

}  // namespace Trevalo::Core::ECS
