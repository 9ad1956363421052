#pragma once
// The camera manager: owns the main camera and the holder (rig) that carries it. The holder is hidden
// until a level exists and returns to its start position whenever a level is set; while the gameplay
// window's bottom area is open it sits at a second position so the arena stays visible above it.

#include "engine/async/task.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "framework/managers/typed_manager.h"
#include "framework/utilities/routine_runner.h"
#include "game/gameplay/view_camera.h"

namespace Oskerra::Quorrin::AppManagers {

class MWorld;

class MCamera : public Trevalo::Core::ManagersCore::Manager<MCamera>, public ViewCamera {
    ENGINE_REFLECTED(MCamera)
public:
    /// The main camera set in the scene (null only when the manager did not register).
    Engine::Camera* MainCamera() const override { return _mainCamera.Get(); }
    /// The main camera's transform, cached on first use (looked up again once the cached one is gone).
    Engine::Transform* CamT() override;
    /// Puts the holder at the second position (true) or the start position (false) at once.
    void SetPosition(bool uiOpened);
    /// Whether the last SetPosition was for the open bottom area.
    bool UiOpened() const { return _uiOpened; }
    /// Scales the orthographic size so the visible width is what a 1080x1920 portrait screen shows
    /// at the current size, whatever the screen's proportions.
    void ApplyReferenceOrthographicSize();
    /// Moves the camera itself (not the holder) linearly to `targetPos` over `duration` seconds of
    /// game time; the step where the time is used up places it exactly there.
    Trevalo::Utilities::RoutineHandle LerpMoveTo(const Engine::Vec3& targetPos, float duration);
    /// Turns the camera toward `targetLookDirection` the same way.
    Trevalo::Utilities::RoutineHandle LerpLookTo(const Engine::Vec3& targetLookDirection, float duration);

    /// The holder's world position at initialisation.
    const Engine::Vec3& StartPos() const { return _startPos; }

protected:
    Engine::Task<> ManagerInitialization() override;

private:
    Engine::Task<> FollowLevelsAfterDelay();

    Engine::Handle<Engine::Camera> _mainCamera;
    Engine::Handle<Engine::Transform> _holderT;
    Engine::Vec3 _secondPos;
    Engine::Handle<Engine::Transform> _camT;
    Engine::Vec3 _startPos;
    Engine::Handle<MWorld> _world;
    bool _uiOpened = false;
};

/// Gameplay's way to the camera manager (installed by RegisterPresentationTypes): waits for it as for
/// any manager.
class MCameraSource final : public ViewCamera::Source {
public:
    Engine::Task<ViewCamera*> ResolveAsync() override;
};

}  // namespace Oskerra::Quorrin::AppManagers
