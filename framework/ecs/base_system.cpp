/*
 * Runs a system's life cycle around an asynchronous set-up. Enabling starts RunInitialization with
 * a fresh cancellation source, and the frame hooks stay silent until Initialization sets the flag.
 * Disabling cancels that source, so a set-up still waiting ends without setting the flag.
 */
#include "framework/ecs/base_system.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "framework/ecs/systems_container.h"

namespace Trevalo::Core::ECS {

// Keeps a reference, so the class description must outlive the system.
BaseSystem::BaseSystem(const SystemClassInfo& systemClass) : _class(systemClass) {}

void BaseSystem::ReportProhibitedMethods() const {
    // At construction the object has no scene object yet, so the prefixed lines go out without
    // context, named after the concrete class.
    const std::string prefix = "<b>[" + Engine::TypeName::ShortOf(_class.fullName) + "]:</b> ";
    for (auto method : _class.prohibitedMethods)
        Engine::Log::Error(prefix + fmt::format("Prohibited method declared! System = {0}; methodName = {1}", _class.fullName, method));
}

void BaseSystem::WhenCreated() {
    _initialized = false;
    for (const auto& tag : _class.declarations.Tags())
        if (std::find(_tags.begin(), _tags.end(), tag) == _tags.end()) _tags.push_back(tag);
    if (auto* container = SystemsContainer::Instance()) container->AddSystemToCatalog(this, *_class.type);
}

// Checked at start and again after each completed initialisation, so a system that is still
// missing is reported more than once.
void BaseSystem::WhenStarted() { CheckRequiredSystems(); }

void BaseSystem::WhenEnabled() {
    _initializationCT.emplace();
    // Bound to this system: destroying it drops the suspended initialisation.
    RunInitialization(_initializationCT->Token()).Forget();
}

Engine::Task<> BaseSystem::RunInitialization(Engine::CancellationToken token) {
    try {
        co_await Initialization(token);
    } catch (const Engine::OperationCanceledError&) {
        co_return;
    }
    // An overriding Initialization may return normally after being cancelled; the check is then
    // skipped.
    if (token.IsCancellationRequested()) co_return;
    CheckRequiredSystems();
}

Engine::Task<> BaseSystem::Initialization(Engine::CancellationToken token) {
    // Re-enabling silences the frame hooks until this run completes.
    _initialized = false;
    co_await OnSystemEnable();
    // The system may have been disabled during the wait; throwing here keeps the flag false.
    token.ThrowIfCancellationRequested();
    _initialized = true;
}

Engine::Task<> BaseSystem::OnSystemEnable() { co_return; }

void BaseSystem::WhenDisabled() {
    if (_initializationCT) {
        // Cancelled before the source is dropped, so the running set-up sees the request through
        // its token.
        _initializationCT->Cancel();
        _initializationCT.reset();
    }
    LifetimeDisposables.Clear();
    OnSystemDisable();
}

void BaseSystem::WhenDestroyed() {
    if (auto* container = SystemsContainer::Existing()) container->RemoveSystemFromCatalog(*_class.type);
}

void BaseSystem::EachFrame() {
    if (_initialized.Value()) OnSystemUpdate();
}

void BaseSystem::EachPhysicsStep() {
    if (_initialized.Value()) OnSystemFixedUpdate();
}

void BaseSystem::AfterFrame() {
    if (_initialized.Value()) OnSystemLateUpdate();
}

void BaseSystem::CheckRequiredSystems() const {
    const auto& required = _class.declarations.RequiredSystems();
    if (required.empty()) return;
    auto* container = SystemsContainer::Instance();
    // With no container, every required system counts as missing.
    for (const auto* system : required)
        if (!container || !container->CheckIfSystemEnabled(*system))
            LogError(fmt::format("Missing required system! EntitySystem = {0}; requiredSystem = {1}", _class.fullName, Engine::TypeName::Full(*system)));
}

}  // namespace Trevalo::Core::ECS
