#include "game/gameplay/components/c_player_view.h"

#include "engine/core/transform.h"
#include "framework/managers/managers.h"
#include "game/config/app_consts.h"
#include "game/config/core_config.h"
#include "game/config/mconfig.h"
#include "game/gameplay/mworld.h"

namespace Oskerra::Quorrin::Components {

using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(CPlayerView, "Oskerra.Quorrin.Components.CPlayerView") {
    r.Base<Trevalo::Core::ECS::EntityComponent<>>().Field("_towerGo", &CPlayerView::_towerGo);
}

void CPlayerView::OnComponentCreation() { _animator = GetComponentInChildren<Engine::Animator>(true); }

void CPlayerView::OnDie() {
    Engine::Transform& t = GetTransform();
    auto* config = Managers::Resolve<AppManagers::MConfig>();
    auto* world = Managers::Resolve<AppManagers::MWorld>();
    const Engine::ParticleSystem* fx = config && config->Core() ? config->Core()->vehicleDieFxPrefab.Get() : nullptr;
    if (fx && world) world->SpawnFx(fx, t.Position(), true);
    else LogWarning("No vehicle death effect: MConfig, MWorld or CoreConfig.vehicleDieFxPrefab is missing.");
    if (auto* tower = _towerGo.Get()) tower->SetActive(false);
    const Engine::Vec3 p = t.Position();
    t.SetPosition({p.x, 0, p.z});
    if (auto* animator = Animator()) animator->SetTrigger(AppCore::AppConsts::AnimDie);
}

}  // namespace Oskerra::Quorrin::Components
