#pragma once
// The look of the tower: the model hidden on destruction, the animator whose transform carries the
// model (aimed with a yaw offset), and the running turn toward the current target. The view's own
// transform is the body that turns. It also shows the fight around the tower: the muzzle flash of a
// shot, the flash and sparks of a hit, the marker under the current target, and the destruction's
// explosion and flying debris.

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/disposable.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "framework/ecs/entity_component.h"
#include "game/gameplay/fwd.h"
#include "game/gameplay/hit_flash.h"

namespace Oskerra::Quorrin::Components {

class CPlayerView : public Trevalo::Core::ECS::EntityComponent<CPlayerView> {
    ENGINE_REFLECTED(CPlayerView)
public:
    /// First animator among the children, found when the component is created; may be null.
    Engine::Animator* Animator() const { return _animator.Get(); }
    /// The tower model; may be unset.
    Engine::SceneObject* TowerGo() const { return _towerGo.Get(); }
    /// The marker shown under the tower's current target (hidden without one); may be unset.
    Engine::SceneObject* TargetMarkerGo() const { return _targetMarkerGo.Get(); }
    /// The current turn toward a target (empty before the first one).
    Engine::Tween RotateTween;

    /// The tower's destruction: the vehicle death effect at the tower, the model hidden, the tower
    /// lowered to height 0 and the "Die" trigger; around them the explosion and the debris thrown
    /// apart. Announced as MWorld's TowerDestroyed.
    void OnDie();
    /// One shot: the muzzle flash for a moment; announced as MWorld's Shot.
    void ShowShot();
    /// One hit on the tower: the model flashes and sparks fly off its side; announced as MWorld's Hit.
    void ShowHit();
    /// Puts the target marker under `target` (hides it for null). Followed every frame.
    void MarkTarget(const Engine::Transform* target);
    bool Flashing() const { return _flash.Showing(); }

protected:
    void OnComponentCreation() override;
    void OnComponentEnable() override;
    void OnComponentDisable() override;

private:
    AppManagers::MWorld* World();
    void ThrowDebris();

    Engine::Handle<Engine::SceneObject> _towerGo;
    Engine::Handle<Engine::SceneObject> _muzzleFlashGo;
    Engine::Handle<Engine::SceneObject> _targetMarkerGo;
    std::vector<Engine::Handle<Engine::SceneObject>> _debrisGo;
    Engine::Handle<Engine::Animator> _animator;
    Engine::Handle<AppManagers::MWorld> _world;
    Core::HitFlash _flash;
    Engine::Disposable _muzzleOff;
    int _hits = 0;
};

}  // namespace Oskerra::Quorrin::Components
