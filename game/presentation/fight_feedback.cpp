/*
 * Turns combat events into sounds and a camera shake. Enabling resets the throttle times and
 * starts Bind, which waits for the world and the data manager and then subscribes to the combat
 * events; disabling drops those subscriptions. The sound callbacks go through PlayThrottled, which
 * keeps one last-played time per sound type.
 */
#include "game/presentation/fight_feedback.h"

#include "engine/core/time.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "framework/managers/managers.h"
#include "game/config/mdata.h"
#include "game/gameplay/combat_events.h"
#include "game/gameplay/mworld.h"
#include "game/presentation/camera_arena_fit.h"
#include "game/presentation/mcamera.h"
#include "game/presentation/sound.h"

namespace Oskerra::Quorrin::AppManagers {

using Configs::SoundTypes;
using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(FightFeedback, "Oskerra.Quorrin.AppManagers.FightFeedback") {
    r.Field("_towerShotInterval", &FightFeedback::_towerShotInterval)
        .Field("_botShotInterval", &FightFeedback::_botShotInterval)
        .Field("_hitInterval", &FightFeedback::_hitInterval)
        .Field("_deathInterval", &FightFeedback::_deathInterval)
        .Field("_shakeAmplitude", &FightFeedback::_shakeAmplitude)
        .Field("_shakeSeconds", &FightFeedback::_shakeSeconds);
}

void FightFeedback::WhenEnabled() {
    // A time far in the past lets the first sound of each type through. Starting from 0, a sound
    // at 0.02 s with an interval of 0.05 s would be dropped.
    _lastPlayed.fill(-1e9);
    Bind();
}

void FightFeedback::WhenDisabled() { _bag.Clear(); }

bool FightFeedback::PlayThrottled(SoundTypes type, float interval) {
    const auto i = static_cast<std::size_t>(type);
    // The type's number is the array index, so a type numbered 16 or higher is refused without
    // playing.
    if (i >= _lastPlayed.size()) return false;
    const double now = Engine::Time::RealtimeSinceStartup();
    // A dropped sound leaves the stored time alone, so a steady stream still plays at intervals.
    // With 0.06 s and hits at 1.00, 1.05 and 1.10, the first and third are heard.
    if (now - _lastPlayed[i] < interval) return false;
    _lastPlayed[i] = now;
    Sound::PlaySound(type);
    return true;
}

Engine::Task<> FightFeedback::Bind() {
    MWorld* world = co_await Managers::ResolveAsync<MWorld>();
    MData* data = co_await Managers::ResolveAsync<MData>();
    // The component may have been disabled during the waits, after WhenDisabled had already
    // emptied the bag, so nothing may be subscribed then. Missing data does not stop the binding.
    if (!world || !IsActiveAndEnabled()) co_return;
    Core::CombatEvents& combat = world->Combat();
    // Both kinds of shot share the time stored for Shot and differ only in interval: 0.1 s after
    // any shot that played, by default a tower's shot plays and a bot's is dropped.
    combat.Shot.Subscribe([this](const Core::ShotEvent& e) {
        // Every shot of the tower's, and now and then one of a crowd's.
        if (e.byTower) PlayThrottled(SoundTypes::Shot, _towerShotInterval);
        else PlayThrottled(SoundTypes::Shot, _botShotInterval);
    }).AddTo(_bag);
    combat.Hit.Subscribe([this](const Core::HitEvent&) { PlayThrottled(SoundTypes::Hit, _hitInterval); }).AddTo(_bag);
    combat.BotDied.Subscribe([this](const Core::BotDeathEvent&) { PlayThrottled(SoundTypes::BotDeath, _deathInterval); }).AddTo(_bag);
    Engine::Handle<MData> d = data;
    combat.TowerDestroyed.Subscribe([this, d](const Engine::Vec3&) {
        // An interval of 0 never drops the sound, as the elapsed time is not below 0.
        PlayThrottled(SoundTypes::TowerDestroyed, 0);
        // Without a data manager the switch cannot be read and the shake goes ahead.
        if (d && !d->VibrationEnabled.Value()) return;  // effects turned down: no shake either
        // The camera is looked up when the tower falls, not while binding; if the manager, its
        // camera or the CameraArenaFit component is absent, the shake is skipped.
        MCamera* camera = Managers::Resolve<MCamera>();
        Engine::Camera* main = camera ? camera->MainCamera() : nullptr;
        if (auto* fit = main ? main->GetComponent<CameraArenaFit>() : nullptr) fit->Shake(_shakeAmplitude, _shakeSeconds);
    }).AddTo(_bag);
}

}  // namespace Oskerra::Quorrin::AppManagers
