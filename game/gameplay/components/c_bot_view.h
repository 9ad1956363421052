#pragma once
// The look of a bot: its intact model, the loose parts shown when a vehicle breaks apart, and its
// animator. The hit and death presentation builds on these fields.

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "framework/ecs/entity_component.h"

namespace Oskerra::Quorrin::Components {

class CBot;

class CBotView : public Trevalo::Core::ECS::EntityComponent<CBotView> {
    ENGINE_REFLECTED(CBotView)
public:
    /// First animator among the children, found when the component is created; may be null.
    Engine::Animator* Animator() const { return _animator.Get(); }
    /// The intact model; may be unset.
    Engine::SceneObject* MainViewGo() const { return _mainViewGo.Get(); }
    /// Loose parts; the first one is activated on death.
    const std::vector<Engine::Handle<Engine::SceneObject>>& PartsViewGo() const { return _partsViewGo; }
    /// The bot on the same object, found when the view is enabled.
    CBot* Bot() const;

protected:
    void OnComponentCreation() override;
    void OnComponentEnable() override;

private:
    Engine::Handle<Engine::SceneObject> _mainViewGo;
    std::vector<Engine::Handle<Engine::SceneObject>> _partsViewGo;
    Engine::Handle<Engine::Animator> _animator;
    Engine::Handle<CBot> _bot;
};

}  // namespace Oskerra::Quorrin::Components
