#pragma once
// Binding a per-entity subscription inline, in the expression that makes it:
//   SystemsEntityDisposableExtension::AddToEntityDisposable(cWeapon->Shoot.Subscribe(...), this, entity);
// The subscription then ends when the entity leaves the system.

#include "engine/core/disposable.h"
#include "framework/ecs/on_entity_system.h"

namespace Trevalo::Core::ECS {

struct SystemsEntityDisposableExtension {
    /// Hands `disposable` to system->AddToEntityDisposable(entity, …) and returns it. An empty
    /// disposable, a null system or a null entity throws ArgumentNullError naming "disposable",
    /// "system" or "entity" (checked in that order).
    static const Engine::Disposable& AddToEntityDisposable(const Engine::Disposable& disposable, OnEntitySystem* system, Entity* entity);
};

}  // namespace Trevalo::Core::ECS
