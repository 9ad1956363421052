#pragma once
// The look of a bot: its intact model, the loose parts shown when a vehicle breaks apart, its
// animator and its floating health canvas. It presents hits (impact effect, damage number, health
// bar) and death (the "Die" animation, the vehicle breaking into exploding parts, the removal).

#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/scene_object.h"
#include "framework/ecs/entity_component.h"
#include "game/gameplay/fwd.h"
#include "game/gameplay/hit_flash.h"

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
    /// First health canvas among the children, found when the component is created; may be null.
    Core::HealthCanvas* Canvas() const;

    /// One hit, given the health before it: the impact effect 1.5 above the bot, the damage number
    /// (vehicle style for every kind but Regular) and, when the bot survives, the bar's drain.
    void ShowTakenDmg(float currHp, float maxHp, float dmg);
    /// Death over `dieDelay` seconds of game time: the "Die" trigger; a vehicle hides its model, loses
    /// its own body and collider and throws its parts apart (each removed 0.1 s before the end); a
    /// soldier bursts (the feedback configuration's effect); the bot object is destroyed when the
    /// delay is over. Announced as MWorld's BotDied.
    void OnDie(float dieDelay);
    /// One shot: the muzzle flash shows for a moment; announced as MWorld's Shot.
    void ShowShot();
    /// The muzzle flash object (shown only just after a shot); may be unset.
    Engine::SceneObject* MuzzleFlashGo() const { return _muzzleFlashGo.Get(); }
    /// Whether the bot is flashing from a hit now.
    bool Flashing() const { return _flash.Showing(); }

protected:
    void OnComponentCreation() override;
    void OnComponentEnable() override;
    void OnComponentDisable() override;

private:
    AppManagers::MWorld* World();

    Engine::Handle<Engine::SceneObject> _mainViewGo;
    Engine::Handle<Engine::SceneObject> _muzzleFlashGo;
    Core::HitFlash _flash;
    Engine::Disposable _muzzleOff;
    Engine::Handle<AppManagers::MWorld> _world;
    std::vector<Engine::Handle<Engine::SceneObject>> _partsViewGo;
    Engine::Handle<Engine::Animator> _animator;
    Engine::Handle<CBot> _bot;
    Engine::Handle<Core::HealthCanvas> _canvas;
};

}  // namespace Oskerra::Quorrin::Components
