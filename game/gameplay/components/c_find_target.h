#pragma once
// What a fighting unit aims at: its target, whether the target is in range and whether the unit is
// looking at it. The targeting system keeps these up to date during a round.

#include "engine/core/transform.h"
#include "engine/reactive/reactive_value.h"
#include "framework/ecs/entity_component.h"

namespace Oskerra::Quorrin::Components {

class CFindTarget : public Trevalo::Core::ECS::EntityComponent<CFindTarget> {
    ENGINE_REFLECTED(CFindTarget)
public:
    /// True on bots, false on the tower (set on the template).
    bool IsBot() const { return _isBot; }

    /// The finder takes part in the per-frame update only once this is true.
    bool Initialized = false;
    /// The target is within shooting range this frame.
    bool TargetIsVisible = false;
    /// The unit is aimed at its target.
    bool LookAtTarget = false;
    /// The current target; empty at first (a destroyed target reads as null).
    Engine::ReactiveValue<Engine::Handle<Engine::Transform>> Target;

private:
    bool _isBot = false;
};

}  // namespace Oskerra::Quorrin::Components
