/*
 * Keeps a system's set of matching entities in step with the registry. Initialization collects the
 * entities already registered, runs their hooks and only then subscribes to the three registry
 * signals; from there Match and UnregisterFromSystem move single entities in and out. An entity's
 * subscriptions sit in a bag that is disposed when it leaves, and the optional component rows
 * mirror the affected set. DropAllEntities empties all three without calling OnEntityUnregistered.
 */
#include "framework/ecs/on_entity_system.h"

#include <algorithm>

namespace Trevalo::Core::ECS {
namespace {

// Compares the types themselves, not their addresses, and keeps the first occurrence: {A, B}
// followed by {B, C} gives {A, B, C}. Null entries are skipped.
void AppendNew(ClassList& into, const ClassList& more) {
    for (const auto* c : more)
        if (c && std::none_of(into.begin(), into.end(), [c](const std::type_info* t) { return *t == *c; })) into.push_back(c);
}

std::vector<std::type_index> Keys(const ClassList& classes) {
    std::vector<std::type_index> out;
    out.reserve(classes.size());
    for (const auto* c : classes) out.emplace_back(*c);
    return out;
}

}  // namespace

// Judges by the entity's last reported set. With A and B required and C excluded, {A, B, D} suits
// and {A, B, C} does not. An empty required list rules nobody out.
bool OnEntitySystem::IsEntitySuited(const Entity* entity) const {
    if (!entity) return false;
    for (const auto& type : _requiredComponents)
        if (!entity->HasEnabled(type)) return false;
    for (const auto& type : _excludedComponents)
        if (entity->HasEnabled(type)) return false;
    return true;
}

void OnEntitySystem::AddToEntityDisposable(Entity* entity, const Engine::Disposable& disposable) {
    auto it = _entitiesDisposables.find(entity);
    if (it != _entitiesDisposables.end()) it->second->Add(disposable);
}

void OnEntitySystem::WhenCreated() {
    BaseSystem::WhenCreated();
    const auto& declared = ClassInfo().declarations;
    _requiredClasses.clear();
    _excludedClasses.clear();
    AppendNew(_requiredClasses, declared.RequiredComponents());
    // A virtual call, so it is made here and not in a constructor, where a subclass's override
    // would not be reached.
    AppendNew(_requiredClasses, AdditionalRequiredComponents());
    AppendNew(_excludedClasses, declared.ExcludedComponents());
    AppendNew(_excludedClasses, AdditionalExcludedComponents());
    _requiredComponents = Keys(_requiredClasses);
    _excludedComponents = Keys(_excludedClasses);
    _entitiesContainer = EntitiesContainer::Instance();
}

void OnEntitySystem::WhenEnabled() {
    DropAllEntities();
    BaseSystem::WhenEnabled();
}

void OnEntitySystem::WhenDisabled() {
    BaseSystem::WhenDisabled();
    DropAllEntities();
}

Engine::Task<> OnEntitySystem::Initialization(Engine::CancellationToken token) {
    SetInitialized(false);
    co_await OnSystemEnable();
    token.ThrowIfCancellationRequested();
    DropAllEntities();
    if (EntitiesContainer* registry = _entitiesContainer.Get()) {
        for (Entity* e : registry->RegisteredEntities())
            if (IsEntitySuited(e)) AddAffected(e);
        // No registry subscription exists while these hooks run, so an entity a hook takes out of
        // the registry is noticed here instead: before its own hook (dropped silently) or after it
        // (unregistered from the system).
        for (Entity* e : _affectedEntities.Snapshot()) {
            // A hook that ran for an earlier entity may have led to cancellation, so this is asked
            // again before each one.
            token.ThrowIfCancellationRequested();
            if (!registry->RegisteredEntities().Contains(e)) {
                RemoveAffected(e);
                continue;
            }
            // Made before the hook, so that the hook can already use AddToEntityDisposable.
            _entitiesDisposables[e] = std::make_unique<Engine::SubscriptionBag>();
            OnEntityRegistered(e);
        }
        token.ThrowIfCancellationRequested();
        for (Entity* e : _affectedEntities.Snapshot())
            if (!registry->RegisteredEntities().Contains(e)) UnregisterFromSystem(e);
        registry->EntityRegistered.Subscribe([this](Entity* e) { OnRegistered(e); }).AddTo(LifetimeDisposables);
        registry->EntityUnregistered.Subscribe([this](Entity* e) { OnUnregistered(e); }).AddTo(LifetimeDisposables);
        registry->EntityRegistrationUpdated.Subscribe([this](Entity* e) { OnRegistrationUpdated(e); }).AddTo(LifetimeDisposables);
    }
    SetInitialized(true);
}

void OnEntitySystem::OnRegistered(Entity* entity) {
    if (!IsEntitySuited(entity) || _affectedEntities.Contains(entity)) return;
    Match(entity);
}

void OnEntitySystem::OnUnregistered(Entity* entity) {
    // The enabled set still holds its last value here. Asking it, and not the affected set, also
    // catches an entity whose hook is still running in Match and which is not affected yet.
    if (IsEntitySuited(entity)) UnregisterFromSystem(entity);
}

void OnEntitySystem::OnRegistrationUpdated(Entity* entity) {
    const bool suited = IsEntitySuited(entity);
    const bool affected = _affectedEntities.Contains(entity);
    // With only A required, going from {A} to {A, B} changes nothing, while going on to {B}
    // unregisters the entity.
    if (suited && !affected) Match(entity);
    else if (!suited && affected) UnregisterFromSystem(entity);
}

void OnEntitySystem::Match(Entity* entity) {
    _entitiesDisposables[entity] = std::make_unique<Engine::SubscriptionBag>();
    OnEntityRegistered(entity);
    // The hook may have made the entity leave again (its bag is gone then).
    if (_entitiesDisposables.contains(entity)) AddAffected(entity);
}

void OnEntitySystem::AddAffected(Entity* entity) {
    _affectedEntities.Add(entity);
    if (_rows) _rows->Add(entity);
}

void OnEntitySystem::RemoveAffected(Entity* entity) {
    _affectedEntities.Remove(entity);
    if (_rows) _rows->Remove(entity);
}

// Built at first use and filled with the entities matched so far; from then on AddAffected and
// RemoveAffected keep it current. Its columns follow the order of _requiredClasses.
ComponentRows& OnEntitySystem::Rows() {
    if (!_rows) {
        _rows = std::make_unique<ComponentRows>(_requiredClasses);
        for (Entity* e : _affectedEntities) _rows->Add(e);
    }
    return *_rows;
}

void OnEntitySystem::UnregisterFromSystem(Entity* entity) {
    RemoveAffected(entity);
    if (auto it = _entitiesDisposables.find(entity); it != _entitiesDisposables.end()) {
        // Taken out of the map before disposal, so code run by Dispose finds no bag for this
        // entity, and Match can tell that it left.
        std::unique_ptr<Engine::SubscriptionBag> bag = std::move(it->second);
        _entitiesDisposables.erase(it);
        bag->Dispose();
    }
    OnEntityUnregistered(entity);
}

void OnEntitySystem::DropAllEntities() {
    const std::vector<Entity*> order = _affectedEntities.Snapshot();
    // The members are emptied before any bag is disposed, so code run by Dispose sees a system
    // without entities. A moved-from map has no guaranteed content, hence the explicit clear.
    auto bags = std::move(_entitiesDisposables);
    _entitiesDisposables.clear();
    _affectedEntities.Clear();
    if (_rows) _rows->Clear();
    // In matching order, so that the same run disposes in the same order.
    for (Entity* e : order)
        if (auto it = bags.find(e); it != bags.end()) {
            auto bag = std::move(it->second);
            bags.erase(it);
            bag->Dispose();
        }
    for (auto& [entity, bag] : bags) bag->Dispose();  // entities caught in the middle of matching
}

}  // namespace Trevalo::Core::ECS
