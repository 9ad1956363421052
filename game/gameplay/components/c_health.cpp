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
    Engine::EveryFrame().Subscribe([this] { Regenerate(Engine::Time::DeltaTime()); }).AddTo(LifetimeDisposables);
}

void CHealth::Regenerate(float deltaTime) {
    if (!(CurrentHp.Value() < MaxHp.Value())) return;
    // Stored unclamped, then clamped: subscribers see both writes.
    CurrentHp = CurrentHp.Value() + deltaTime * RegenHp.Value();
    CurrentHp = Engine::Clamp(CurrentHp.Value(), 0.0f, MaxHp.Value());
}

}  // namespace Oskerra::Quorrin::Components
