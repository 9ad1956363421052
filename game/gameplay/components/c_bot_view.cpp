/*
 * Shows what happens to a bot: walking, shots, hits and death. CBot calls in with the facts, and
 * the view answers with animation, effects, the health canvas and the events that MWorld hands on
 * to other listeners. Most outside pieces are optional, so a missing world, feedback config,
 * canvas or animator drops its own part of the display and leaves the rest. OnDie also ends the
 * bot: it can swap the body for flying parts and schedules the scene object's destruction.
 */
#include "game/gameplay/components/c_bot_view.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/reactive/streams.h"
#include "framework/managers/managers.h"
#include "game/config/app_consts.h"
#include "game/config/mconfig.h"
#include "game/gameplay/combat_feedback_config.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/health_canvas.h"
#include "game/gameplay/mworld.h"

namespace Oskerra::Quorrin::Components {

using AppCore::AppConsts;
using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(CBotView, "Oskerra.Quorrin.Components.CBotView") {
    r.Base<Trevalo::Core::ECS::EntityComponent<>>()
        .Field("_mainViewGo", &CBotView::_mainViewGo)
        .Field("_partsViewGo", &CBotView::_partsViewGo)
        .Field("_muzzleFlashGo", &CBotView::_muzzleFlashGo);
}

namespace {
// The height above the bot's origin at which a bullet's impact is shown.
constexpr float kHitFxHeight = 1.5f;
// Parts go a little before the bot itself, so nothing of it is left for the last frame.
constexpr float kPartsLead = 0.1f;
// A soldier's burst rises from the middle of its body.
constexpr float kBurstHeight = 0.9f;
}  // namespace

void CBotView::OnComponentCreation() {
    _animator = GetComponentInChildren<Engine::Animator>(true);
    _canvas = GetComponentInChildren<Core::HealthCanvas>(true);
    if (Engine::SceneObject* main = _mainViewGo.Get()) _flash.Collect(*main);
    // The flash stays dark until a shot turns it on.
    if (Engine::SceneObject* flash = _muzzleFlashGo.Get()) flash->SetActive(false);
}

void CBotView::OnComponentDisable() {
    _flash.Clear();
    _muzzleOff.Dispose();
}

// Looks the world up on first use and tries again on later calls while it is not found, so callers
// must handle null.
AppManagers::MWorld* CBotView::World() {
    if (!_world) _world = Managers::Resolve<AppManagers::MWorld>();
    return _world.Get();
}

void CBotView::ShowShot() {
    AppManagers::MWorld* world = World();
    const Configs::CombatFeedbackConfig* feedback = world ? world->CombatFeedback() : nullptr;
    if (Engine::SceneObject* flash = _muzzleFlashGo.Get(); flash && feedback) Core::ShowBriefly(*flash, feedback->muzzleFlashSeconds, _muzzleOff);
    // Fires even when no flash can be shown. A bot without a flash object reports its own position
    // in place of the muzzle's.
    if (world) world->Combat().Shot.Fire({_muzzleFlashGo ? _muzzleFlashGo->GetTransform().Position() : GetTransform().Position(), false});
}

void CBotView::OnComponentEnable() {
    // Found on enable rather than on creation, so Bot() is null until then.
    _bot = GetComponent<CBot>();
    if (CBot* bot = _bot.Get()) {
        bot->IsMoving.Subscribe([this](bool moving) {
            if (Engine::Animator* a = _animator.Get()) a->SetBool(AppConsts::AnimWalking, moving);
        }).AddTo(LifetimeDisposables);
    }
}

CBot* CBotView::Bot() const { return _bot.Get(); }
Core::HealthCanvas* CBotView::Canvas() const { return _canvas.Get(); }

// Expects the health from before the hit. With currHp 30 and dmg 10 the bar is updated; with 10
// and 10 nothing is left, so only the number appears.
void CBotView::ShowTakenDmg(float currHp, float maxHp, float dmg) {
    const Engine::Vec3 pos = GetTransform().Position();
    auto* config = Managers::Resolve<AppManagers::MConfig>();
    auto* world = World();
    if (config && world)
        if (const Engine::ParticleSystem* fx = config->Core()->bulletHitFxPrefab.Get()) world->SpawnFx(fx, pos + Engine::Vec3{0, kHitFxHeight, 0}, true);
    if (world) {
        if (const Configs::CombatFeedbackConfig* feedback = world->CombatFeedback()) _flash.Show(*feedback);
        world->Combat().Hit.Fire({pos + Engine::Vec3{0, kHitFxHeight, 0}, false});
    }

    Core::HealthCanvas* canvas = _canvas.Get();
    // Placed after the effect, the flash and the Hit event, so a bot without a canvas still gets
    // those three.
    if (!canvas) return;
    const CBot* bot = _bot.Get();
    // Anything but a Regular bot counts as a vehicle, including None and a missing CBot.
    const bool vehicle = !bot || bot->Type != BotUnitType::Regular;
    canvas->ShowTakenDmgHpTxt(dmg, pos, vehicle);
    // A killing hit shows its number but leaves the bar alone.
    if (currHp - dmg > 0) canvas->ShowTakenDmgHpBar(currHp, maxHp, dmg);
}

void CBotView::OnDie(float dieDelay) {
    if (Engine::Animator* a = _animator.Get()) a->SetTrigger(AppConsts::AnimDie);
    Engine::World& world = Engine::World::Current();
    // Ends a running hit flash before the main view may be hidden below.
    _flash.Clear();
    const CBot* bot = _bot.Get();
    const BotUnitType type = bot ? bot->Type : BotUnitType::None;
    if (AppManagers::MWorld* w = World()) {
        const Configs::CombatFeedbackConfig* feedback = w->CombatFeedback();
        // Only Regular bots burst here; the vehicle effect is spawned by CBot::DieFx, which runs
        // just before this.
        if (type == BotUnitType::Regular && feedback)
            if (const Engine::ParticleSystem* fx = feedback->soldierDeathFx.Get()) w->SpawnFx(fx, GetTransform().Position() + Engine::Vec3{0, kBurstHeight, 0}, true);
        w->Combat().BotDied.Fire({GetTransform().Position(), type});
    }

    Engine::SceneObject* main = _mainViewGo.Get();
    // A bot lacking a main view or parts skips the wreck and keeps its body, colliders included,
    // until the final destroy.
    if (main && !_partsViewGo.empty()) {
        main->SetActive(false);
        // Bullets pass through the wreck from now on.
        Engine::SceneObject& self = GetSceneObject();
        if (auto* rb = self.GetComponent<Engine::RigidBody>()) world.Destroy(rb);
        for (auto* c : self.GetComponents<Engine::Collider>()) world.Destroy(c);
        // Only the first entry is switched on; the loop below gives physics to each part that
        // still exists without touching its active state.
        if (Engine::SceneObject* first = _partsViewGo.front().Get()) first->SetActive(true);

        const auto* config = Managers::Resolve<AppManagers::MConfig>();
        const Configs::CoreConfig defaults;
        // Falls back to a default-built config when none is registered, so the explosion always
        // has values to work with. The fallback is a local object because the reference has to
        // outlive this line.
        const Configs::CoreConfig& core = config && config->Core() ? *config->Core() : defaults;
        // Taken once, so that all the parts are thrown from the same point.
        const Engine::Vec3 centre = GetTransform().Position();
        for (const auto& handle : _partsViewGo) {
            Engine::SceneObject* part = handle.Get();
            if (!part) continue;
            part->AddComponent<Engine::BoxCollider>();
            auto* body = part->AddComponent<Engine::RigidBody>();
            body->AddExplosionImpulse(core.explosionForce, centre, core.explosionRadius, core.explosionUpwards);
            // A delay of 2 s removes the parts after 1.9 s; the lower bound keeps a delay shorter
            // than the lead from going negative.
            world.Destroy(part, std::max(0.0f, dieDelay - kPartsLead));
        }
    }
    // Runs for every kind, with or without parts. The object lives on for dieDelay seconds, which
    // leaves time for the death animation and for CBot's reward timer.
    world.Destroy(&GetSceneObject(), dieDelay);
}

}  // namespace Oskerra::Quorrin::Components
