/*
 * Forwards the static calls to the container, asking SystemsContainer::Instance() for it anew on
 * each call, so no pointer is kept between calls. When that returns null, the switches do nothing
 * and the awaitable operations finish at once.
 */
#include "framework/ecs/systems.h"

namespace Trevalo::Core::ECS {

void SystemsFacade::DisableSystemsWithTag(const std::string& tag) {
    if (auto* c = SystemsContainer::Instance()) c->DisableSystemsWithTag(tag);
}

void SystemsFacade::EnableSystemsWithTag(const std::string& tag) {
    if (auto* c = SystemsContainer::Instance()) c->EnableSystemsWithTag(tag);
}

void SystemsFacade::DisableAllRegisteredSystems() {
    if (auto* c = SystemsContainer::Instance()) c->DisableAllRegisteredSystems();
}

void SystemsFacade::EnableAllRegisteredSystems() {
    if (auto* c = SystemsContainer::Instance()) c->EnableAllRegisteredSystems();
}

void SystemsFacade::CreateAutomaticSystems() {
    if (auto* c = SystemsContainer::Instance()) c->CreateAutomaticSystems();
}

// The tag is taken by value so that the coroutine frame owns it, then moved into the container's
// awaiter.
Engine::Task<> SystemsFacade::SystemsWithTagInitialization(std::string tag) {
    auto* container = SystemsContainer::Instance();
    if (!container) co_return;
    co_await container->SystemsWithTagInitializationAwaiter(std::move(tag));
}

Engine::Task<> SystemsFacade::AllSystemsInitialization() {
    auto* container = SystemsContainer::Instance();
    if (!container) co_return;
    co_await container->AllSystemsInitializationAwaiter();
}

}  // namespace Trevalo::Core::ECS
