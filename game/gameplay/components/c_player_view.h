#pragma once
// The look of the tower: the model hidden on destruction, the animator whose transform carries the
// model (aimed with a yaw offset), and the running turn toward the current target. The view's own
// transform is the body that turns.

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"
#include "framework/ecs/entity_component.h"

namespace Oskerra::Quorrin::Components {

class CPlayerView : public Trevalo::Core::ECS::EntityComponent<CPlayerView> {
    ENGINE_REFLECTED(CPlayerView)
public:
    /// First animator among the children, found when the component is created; may be null.
    Engine::Animator* Animator() const { return _animator.Get(); }
    /// The tower model; may be unset.
    Engine::SceneObject* TowerGo() const { return _towerGo.Get(); }
    /// The current turn toward a target (empty before the first one).
    Engine::Tween RotateTween;

    /// The tower's destruction: the vehicle death effect at the tower, the model hidden, the tower
    /// lowered to height 0 and the "Die" trigger.
    void OnDie();

protected:
    void OnComponentCreation() override;

private:
    Engine::Handle<Engine::SceneObject> _towerGo;
    Engine::Handle<Engine::Animator> _animator;
};

}  // namespace Oskerra::Quorrin::Components
