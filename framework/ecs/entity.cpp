/*
 * Tracks which component classes an entity has enabled and announces changes through the registry.
 * A component's enabling, disabling or first start raises a flag on its entity; AfterFrame
 * consumes the flag, rebuilds the enabled set and lets EntitiesContainer fire its update signal.
 * Enabling or disabling the entity itself registers or unregisters it at once, without rebuilding
 * that set.
 */
#include "framework/ecs/entity.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "framework/ecs/entities_container.h"

namespace Trevalo::Core::ECS {

ENGINE_REFLECT(Entity, "Trevalo.Core.ECS.Entity") {}
ENGINE_REFLECT(EntitiesContainer, "Trevalo.Core.ECS.EntitiesContainer") {}

// ------------------------------------------------------------------ Entity

void Entity::Enter(EntityComponent<>* component) {
    const std::type_info& type = typeid(*component);
    if (ComponentEntry* entry = FindIn(*this, type)) {
        // The entry of a destroyed component gives way to its replacement.
        auto* existing = entry->component.Get();
        if (existing && !existing->IsDestroyRequested())
            throw Engine::DuplicateKeyError("An entity holds one component of each class; " + Engine::TypeName::FullOf(*component) + " is already there.");
        // Overwritten in place, so the class keeps its position and its single entry.
        entry->component = component;
        return;
    }
    const ComponentEntry added{&type, component};
    // The first eight classes go into the inline array, the ninth and later ones into the vector.
    // Entries never move between the two, so the order of entry is kept.
    if (_firstCount < kFirstComponents) _firstComponents[_firstCount++] = added;
    else _moreComponents.push_back(added);
}

void Entity::WhenCreated() {
    for (auto* c : GetSceneObject().GetComponents<EntityComponent<>>()) Enter(c);
    _entitiesContainer = EntitiesContainer::Instance();
}

void Entity::WhenEnabled() {
    // Registers with whatever set the last update left, which is empty for an entity that has had
    // none yet.
    if (auto* registry = _entitiesContainer.Get()) registry->RegisterEntity(this);
}

void Entity::WhenDisabled() {
    if (auto* registry = _entitiesContainer.Get()) registry->UnregisterEntity(this);
}

void Entity::AfterFrame() {
    if (!NeedToUpdateRegistration) return;
    // Lowered before the update, so a request raised by a subscriber during the signal survives
    // until the next frame.
    NeedToUpdateRegistration = false;
    UpdateRegistration();
}

void Entity::UpdateRegistration() {
    if (!GetSceneObject().ActiveSelf()) return;
    _enabledComponents.clear();
    ForEachEntry([this](const ComponentEntry& e) {
        // A component destroyed behind the entity's back no longer counts.
        auto* c = e.component.Get();
        if (c && !c->IsDestroyRequested() && c->Enabled()) _enabledComponents.insert(std::type_index(*e.type));
    });
    // For a registered entity this signals even when the rebuilt set equals the old one, so
    // subscribers must compare with their own state.
    if (auto* registry = _entitiesContainer.Get()) registry->UpdateEntityRegistration(this);
}

// ------------------------------------------------------------------ EntityComponent<>

ECS::Entity* EntityComponent<>::Entity() const { return _parentEntity.Get(); }

void EntityComponent<>::Enable() {
    if (!Enabled()) SetEnabled(true);
}

void EntityComponent<>::Disable() {
    if (Enabled()) SetEnabled(false);
}

void EntityComponent<>::ReportProhibited(const std::string& fullClassName, const std::vector<std::string_view>& methods) {
    for (auto m : methods)
        Engine::Log::Error(fmt::format("[EntityComponent]: Prohibited method declared! EntityComponent = {0}; methodName = {1}", fullClassName, m));
}

void EntityComponent<>::RaiseParentUpdate() {
    // Before the component's first start there is no parent and nothing is raised; LinkToEntity
    // raises the flag itself once the link exists.
    if (auto* e = _parentEntity.Get()) e->NeedToUpdateRegistration = true;
}

void EntityComponent<>::LinkToEntity() {
    auto* e = GetSceneObject().GetComponent<ECS::Entity>();
    if (!e) e = GetSceneObject().AddComponent<ECS::Entity>();
    _parentEntity = e;
    e->NeedToUpdateRegistration = true;
}

std::vector<ECS::Entity*> EntityComponent<>::EntitiesWith(std::type_index type) {
    auto* registry = EntitiesContainer::Instance();
    return registry ? registry->GetAllEntitiesWithComponent(type) : std::vector<ECS::Entity*>{};
}

// ------------------------------------------------------------------ EntitiesContainer

void EntitiesContainer::RegisterEntity(Entity* entity) {
    // The set changes before the signal, so subscribers already find the entity in
    // RegisteredEntities. A repeated registration stops here without firing.
    if (!_registeredEntities.Add(entity)) return;
    EntityRegistered.Fire(entity);
}

void EntitiesContainer::UnregisterEntity(Entity* entity) {
    if (!_registeredEntities.Remove(entity)) return;
    EntityUnregistered.Fire(entity);
}

void EntitiesContainer::UpdateEntityRegistration(Entity* entity) {
    if (_registeredEntities.Contains(entity)) EntityRegistrationUpdated.Fire(entity);
}

std::vector<Entity*> EntitiesContainer::GetAllEntitiesWithComponent(std::type_index component) const {
    std::vector<Entity*> out;
    // Goes by each entity's last update, so a component enabled during this frame is missing until
    // AfterFrame has run.
    for (Entity* e : _registeredEntities)
        if (e->HasEnabled(component)) out.push_back(e);
    return out;
}

}  // namespace Trevalo::Core::ECS
