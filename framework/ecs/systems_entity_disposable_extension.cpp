/*
 * Validates the three arguments, then passes the disposable to the system and returns the caller's
 * own reference, not a copy.
 */
#include "framework/ecs/systems_entity_disposable_extension.h"

#include "engine/core/errors.h"

namespace Trevalo::Core::ECS {

const Engine::Disposable& SystemsEntityDisposableExtension::AddToEntityDisposable(const Engine::Disposable& disposable, OnEntitySystem* system, Entity* entity) {
    // Checks run in order: an empty disposable is reported before a null system.
    if (disposable.IsEmpty()) throw Engine::ArgumentNullError("disposable");
    if (!system) throw Engine::ArgumentNullError("system");
    if (!entity) throw Engine::ArgumentNullError("entity");
    system->AddToEntityDisposable(entity, disposable);
    return disposable;
}

}  // namespace Trevalo::Core::ECS
