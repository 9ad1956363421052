/*
 * Places the camera holder, shows it only while a level is alive, and animates the camera itself.
 * Initialisation records the holder's start position, hides it and starts a separate task that
 * follows the world's current level. SetPosition moves the holder between two fixed places, while
 * LerpMoveTo and LerpLookTo start routines on the camera's own transform. MCameraSource hands the
 * same manager to gameplay as a ViewCamera.
 */
#include "game/presentation/mcamera.h"

#include "engine/async/awaitables.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/input.h"
#include "framework/managers/managers.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mworld.h"

namespace Oskerra::Quorrin::AppManagers {

using Trevalo::Core::ManagersCore::Managers;
using Trevalo::Utilities::Routine;

ENGINE_REFLECT(MCamera, "Oskerra.Quorrin.AppManagers.MCamera") {
    r.Field("_mainCamera", &MCamera::_mainCamera).Field("_holderT", &MCamera::_holderT).Field("_secondPos", &MCamera::_secondPos);
}

Engine::Task<> MCamera::ManagerInitialization() {
    if (!_mainCamera) {
        Engine::Log::Error("[CameraManager]: Main camera is not stated");
        AbortRegistration();
        co_return;
    }
    // The start position is read before anything can move the holder, since SetPosition(false)
    // later returns to it.
    _startPos = _holderT->Position();
    _holderT->GetSceneObject().SetActive(false);
    // Not awaited and not tied to a bag: the level watch lasts for the whole run.
    FollowLevelsAfterDelay();
}

Engine::Task<> MCamera::FollowLevelsAfterDelay() {
    co_await Engine::Delay(1.0f);
    MWorld* world = co_await Managers::ResolveAsync<MWorld>();
    _world = world;
    if (!world) co_return;
    world->CurrentLevel.Subscribe([this](const Engine::Handle<Core::LevelData>& level) {
        Engine::Transform* holder = _holderT.Get();
        if (!holder) return;
        if (IsAlive(level)) {
            // The holder is put back before it is shown, so a new level does not appear from the
            // second position.
            SetPosition(false);
            holder->GetSceneObject().SetActive(true);
        } else {
            holder->GetSceneObject().SetActive(false);
        }
    });
}

Engine::Task<ViewCamera*> MCameraSource::ResolveAsync() {
    MCamera* camera = co_await Managers::ResolveAsync<MCamera>();
    // The manager converts to its ViewCamera base; a null result stays null, so callers must check
    // it.
    co_return camera;
}

Engine::Transform* MCamera::CamT() {
    if (Engine::Transform* cached = _camT.Get()) return cached;
    _camT = &_mainCamera->GetTransform();
    return _camT.Get();
}

void MCamera::SetPosition(bool uiOpened) {
    _uiOpened = uiOpened;
    _holderT->SetPosition(uiOpened ? _secondPos : _startPos);
}

void MCamera::ApplyReferenceOrthographicSize() {
    Engine::Camera& camera = *_mainCamera;
    const float size = camera.OrthographicSize();
    // Visible width is proportional to size times width over height. A size of 10 on a 1080x2400
    // screen becomes 10 / 1920 * 1080 / 1080 * 2400 = 12.5, and 12.5 * 1080 / 2400 equals the
    // reference 10 * 1080 / 1920. The current size is the input, so each further call scales the
    // result of the last one.
    camera.SetOrthographicSize(size / 1920.0f * 1080.0f / static_cast<float>(Engine::Screen::Width()) *
                               static_cast<float>(Engine::Screen::Height()));
}

Trevalo::Utilities::RoutineHandle MCamera::LerpMoveTo(const Engine::Vec3& targetPos, float duration) {
    Engine::Handle<Engine::Transform> cam = CamT();
    bool first = true;
    Engine::Vec3 from;
    double start = 0;
    // The lambda is mutable and captures by value: first, from and start live inside the routine,
    // so every call has its own state. Returning false ends it, also when the transform is gone.
    return Trevalo::Utilities::StartRoutine(*this, Routine([=](float) mutable {
        Engine::Transform* t = cam.Get();
        if (!t) return false;
        // The first step only records where and when the move begins, so the start is taken when
        // the routine runs, not when it was requested.
        if (std::exchange(first, false)) {
            from = t->Position();
            start = Engine::Time::GameTime();
            return true;
        }
        // A duration of 0 or less gives 2, which is clamped to 1 for the position and ends the
        // routine in the same step. Otherwise 0.5 s into a 2 s move gives 0.25.
        const float progress = duration > 0 ? static_cast<float>((Engine::Time::GameTime() - start) / duration) : 2.0f;
        t->SetPosition(Engine::Vec3::Lerp(from, targetPos, Engine::Clamp01(progress)));
        return progress <= 1;
    }));
}

Trevalo::Utilities::RoutineHandle MCamera::LerpLookTo(const Engine::Vec3& targetLookDirection, float duration) {
    Engine::Handle<Engine::Transform> cam = CamT();
    bool first = true;
    Engine::Quat from, to;
    double start = 0;
    return Trevalo::Utilities::StartRoutine(*this, Routine([=](float) mutable {
        Engine::Transform* t = cam.Get();
        if (!t) return false;
        if (std::exchange(first, false)) {
            // Both ends are built from a forward direction alone, so any roll the camera had is
            // not part of the start rotation.
            from = Engine::Quat::LookRotation(t->Forward());
            to = Engine::Quat::LookRotation(targetLookDirection);
            start = Engine::Time::GameTime();
            return true;
        }
        const float progress = duration > 0 ? static_cast<float>((Engine::Time::GameTime() - start) / duration) : 2.0f;
        // Slerp turns at an even rate along the arc; the clamp makes the last step land exactly on
        // the target rotation.
        t->SetRotation(Engine::Quat::Slerp(from, to, Engine::Clamp01(progress)));
        return progress <= 1;
    }));
}

}  // namespace Oskerra::Quorrin::AppManagers
