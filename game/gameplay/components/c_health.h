#pragma once
// Health of a fighting unit (the tower or a bot). The component holds the values, regenerates while
// it is enabled and carries the hit signal; the unit that owns it decides what a hit does and what
// running out of health means.

#include "engine/reactive/reactive_value.h"
#include "engine/reactive/signal.h"
#include "framework/ecs/entity_component.h"

namespace Oskerra::Quorrin::Components {

class CHealth : public Trevalo::Core::ECS::EntityComponent<CHealth> {
    ENGINE_REFLECTED(CHealth)
public:
    /// Current health points; 0 or less means dead (a killing hit may leave it negative for a frame).
    Engine::ReactiveValue<float> CurrentHp{0.0f};
    /// Maximum health points.
    Engine::ReactiveValue<float> MaxHp{0.0f};
    /// Health points regained per second of game time.
    Engine::ReactiveValue<float> RegenHp{0.0f};
    /// Fired with the damage of one hit; the owning unit subscribes, the component does not.
    Engine::Signal<float> TakeDamage;

    /// One frame of regeneration over `deltaTime` seconds of game time: below the maximum, health
    /// grows by deltaTime x RegenHp and is then clamped to [0, MaxHp].
    void Regenerate(float deltaTime);

protected:
    /// Regenerates every frame while RegenHp is above 0.
    void OnComponentEnable() override;
    void OnComponentDisable() override;

private:
    void StopRegeneration();
    Engine::Disposable _regeneration;
};

}  // namespace Oskerra::Quorrin::Components
