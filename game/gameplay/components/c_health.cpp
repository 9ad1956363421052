#include "game/gameplay/components/c_health.h"

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/reactive/streams.h"

namespace Oskerra::Quorrin::Components {

ENGINE_REFLECT(CHealth, "Oskerra.Quorrin.Components.CHealth") {
    r.Base<Trevalo::Core::ECS::EntityComponent<>>()
        .Field("CurrentHp", &CHealth::CurrentHp)
        .Field("MaxHp", &CHealth::MaxHp)
        .Field("RegenHp", &CHealth::RegenHp);
}

void CHealth::OnComponentEnable() {
    // Only a unit with a regeneration rate needs a step every frame; the horde has none.
    RegenHp.Subscribe([this](float regen) {
        if (regen > 0 && _regeneration.IsEmpty())
            _regeneration = Engine::EveryFrame().Subscribe([this] { Regenerate(Engine::Time::DeltaTime()); });
        else if (!(regen > 0)) StopRegeneration();
    }).AddTo(LifetimeDisposables);
}

void CHealth::OnComponentDisable() { StopRegeneration(); }

void CHealth::StopRegeneration() {
    _regeneration.Dispose();
    _regeneration = {};
}

void CHealth::Regenerate(float deltaTime) {
    if (!(CurrentHp.Value() < MaxHp.Value())) return;
    // Stored unclamped, then clamped: subscribers see both writes.
    CurrentHp = CurrentHp.Value() + deltaTime * RegenHp.Value();
    CurrentHp = Engine::Clamp(CurrentHp.Value(), 0.0f, MaxHp.Value());
}

}  // namespace Oskerra::Quorrin::Components
