/*
 * Shows what happens to the tower: shots, hits, the current target and the destruction. CPlayer
 * calls ShowShot, ShowHit and OnDie, while a step after each frame hands the finder's target to
 * MarkTarget. The three event methods reach MWorld through World(), which keeps the handle for
 * later calls, spawn effects there and fire its combat signals. Effects that need the feedback
 * configuration are left out without it, but the signals still go out.
 */
#include "game/gameplay/components/c_player_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reactive/streams.h"
#include "framework/managers/managers.h"
#include "game/config/app_consts.h"
#include "game/config/core_config.h"
#include "game/config/mconfig.h"
#include "game/gameplay/combat_feedback_config.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/mworld.h"

namespace Oskerra::Quorrin::Components {

using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(CPlayerView, "Oskerra.Quorrin.Components.CPlayerView") {
    r.Base<Trevalo::Core::ECS::EntityComponent<>>()
        .Field("_towerGo", &CPlayerView::_towerGo)
        .Field("_muzzleFlashGo", &CPlayerView::_muzzleFlashGo)
        .Field("_targetMarkerGo", &CPlayerView::_targetMarkerGo)
        .Field("_debrisGo", &CPlayerView::_debrisGo);
}

namespace {
// Sparks fly off the tower's side at about the height bullets strike it.
constexpr float kHitHeight = 1.0f;
constexpr float kHitRadius = 0.75f;
// The marker lies just above the ground and turns slowly, so it reads as a marker, not a decal.
constexpr float kMarkerHeight = 0.04f;
constexpr float kMarkerTurnDegrees = 90.0f;
}  // namespace

// Hides the muzzle flash, marker and debris whatever state the template left them in; each is
// shown again only by its own event.
void CPlayerView::OnComponentCreation() {
    _animator = GetComponentInChildren<Engine::Animator>(true);
    if (Engine::SceneObject* model = _towerGo.Get()) _flash.Collect(*model);
    if (Engine::SceneObject* flash = _muzzleFlashGo.Get()) flash->SetActive(false);
    if (Engine::SceneObject* marker = _targetMarkerGo.Get()) marker->SetActive(false);
    for (const auto& part : _debrisGo)
        if (Engine::SceneObject* p = part.Get()) p->SetActive(false);
}

void CPlayerView::OnComponentEnable() {
    if (!_targetMarkerGo) return;
    // After the frame's tweens: the marker hangs under the tower, so the tower's turn would otherwise
    // swing it off the target until the turn ends.
    Engine::EveryFrame(Engine::FrameStage::AfterFrame).Subscribe([this] {
        const CPlayer* player = GetComponent<CPlayer>();
        const CFindTarget* finder = player ? player->FindTarget() : nullptr;
        MarkTarget(finder ? finder->Target.Value().Get() : nullptr);
    }).AddTo(LifetimeDisposables);
}

void CPlayerView::OnComponentDisable() {
    _flash.Clear();
    _muzzleOff.Dispose();
}

AppManagers::MWorld* CPlayerView::World() {
    // Looked up on first use and again whenever the handle reads null, so callers must still allow
    // for a null result.
    if (!_world) _world = Managers::Resolve<AppManagers::MWorld>();
    return _world.Get();
}

void CPlayerView::MarkTarget(const Engine::Transform* target) {
    Engine::SceneObject* marker = _targetMarkerGo.Get();
    if (!marker) return;
    // A target already marked for destruction loses its marker at once. The check on the model
    // keeps the marker hidden after OnDie, even if the finder still holds a target; with no model
    // set, the tower counts as standing.
    const bool show = target && !target->GetSceneObject().IsDestroyRequested() && (!_towerGo || _towerGo->ActiveSelf());
    if (marker->ActiveSelf() != show) marker->SetActive(show);
    if (!show) return;
    const Engine::Vec3 p = target->Position();
    Engine::Transform& t = marker->GetTransform();
    // Takes only x and z from the target, so the marker stays at ground level whatever the
    // target's height.
    t.SetPosition({p.x, kMarkerHeight, p.z});
    // The angle follows game time and is wrapped before it is narrowed to float, which keeps the
    // turn smooth in long sessions: at 5 s, 450 degrees becomes 90.
    t.SetRotation(Engine::Quat::Euler(0, static_cast<float>(std::fmod(Engine::Time::GameTime() * kMarkerTurnDegrees, 360.0)), 0));
}

void CPlayerView::ShowShot() {
    AppManagers::MWorld* world = World();
    const Configs::CombatFeedbackConfig* feedback = world ? world->CombatFeedback() : nullptr;
    if (Engine::SceneObject* flash = _muzzleFlashGo.Get(); flash && feedback) Core::ShowBriefly(*flash, feedback->muzzleFlashSeconds, _muzzleOff);
    // Fired even when no flash could be shown, with the tower's own position standing in for an
    // unset muzzle.
    if (world) world->Combat().Shot.Fire({_muzzleFlashGo ? _muzzleFlashGo->GetTransform().Position() : GetTransform().Position(), true});
}

void CPlayerView::ShowHit() {
    AppManagers::MWorld* world = World();
    if (!world) return;
    const Engine::Vec3 centre = GetTransform().Position();
    // Round the tower by the golden angle, hit after hit: spread evenly, and the global random
    // sequence (the bots' spawn points) is left alone.
    const float a = static_cast<float>(++_hits) * 137.5f * Engine::kDeg2Rad;
    // The counter rises before use, so the first three hits land at 137.5, 275 and 412.5 (that is
    // 52.5) degrees, each 0.75 from the tower's axis.
    const Engine::Vec3 at = centre + Engine::Vec3{std::cos(a) * kHitRadius, kHitHeight, std::sin(a) * kHitRadius};
    if (const Configs::CombatFeedbackConfig* feedback = world->CombatFeedback()) {
        _flash.Show(*feedback);
        if (const Engine::ParticleSystem* fx = feedback->towerHitFx.Get()) world->SpawnFx(fx, at, true);
    }
    world->Combat().Hit.Fire({at, true});
}

void CPlayerView::ThrowDebris() {
    // Reads the handle directly and so relies on OnDie having called World() first.
    const Configs::CombatFeedbackConfig* feedback = _world ? _world->CombatFeedback() : nullptr;
    const auto* config = Managers::Resolve<AppManagers::MConfig>();
    // Built-in values take over when MConfig or its core configuration is absent, so the debris
    // still flies.
    const Configs::CoreConfig defaults;
    const Configs::CoreConfig& core = config && config->Core() ? *config->Core() : defaults;
    const float seconds = feedback ? feedback->towerDebrisSeconds : 2.5f;
    Engine::World& world = Engine::World::Current();
    const Engine::Vec3 centre = GetTransform().Position();
    for (const auto& handle : _debrisGo) {
        Engine::SceneObject* part = handle.Get();
        if (!part) continue;
        part->SetActive(true);
        // Parts get their collider and body only now, after activation, so they take no part in
        // physics while the tower stands.
        part->AddComponent<Engine::BoxCollider>();
        auto* body = part->AddComponent<Engine::RigidBody>();
        // The blast starts from the tower's position, which OnDie has already lowered to height 0,
        // so it pushes from ground level.
        body->AddExplosionImpulse(core.explosionForce, centre, core.explosionRadius, core.explosionUpwards);
        world.Destroy(part, seconds);
    }
}

void CPlayerView::OnDie() {
    Engine::Transform& t = GetTransform();
    auto* config = Managers::Resolve<AppManagers::MConfig>();
    auto* world = World();
    const Engine::ParticleSystem* fx = config && config->Core() ? config->Core()->vehicleDieFxPrefab.Get() : nullptr;
    // Spawned before the tower is lowered, so this effect appears at its original height.
    if (fx && world) world->SpawnFx(fx, t.Position(), true);
    else LogWarning("No vehicle death effect: MConfig, MWorld or CoreConfig.vehicleDieFxPrefab is missing.");
    // Ends a running hit flash before the model it colours is hidden.
    _flash.Clear();
    if (auto* tower = _towerGo.Get()) tower->SetActive(false);
    if (auto* marker = _targetMarkerGo.Get()) marker->SetActive(false);
    const Engine::Vec3 p = t.Position();
    // Everything below uses the lowered position: for a tower that stood at height 0.5, the
    // explosion appears at height 1, not 1.5.
    t.SetPosition({p.x, 0, p.z});
    if (auto* animator = Animator()) animator->SetTrigger(AppCore::AppConsts::AnimDie);
    if (world) {
        if (const Configs::CombatFeedbackConfig* feedback = world->CombatFeedback())
            if (const Engine::ParticleSystem* blast = feedback->towerExplosionFx.Get()) world->SpawnFx(blast, t.Position() + Engine::Vec3{0, 1, 0}, true);
        ThrowDebris();
        world->Combat().TowerDestroyed.Fire(t.Position());
    }
}

}  // namespace Oskerra::Quorrin::Components
