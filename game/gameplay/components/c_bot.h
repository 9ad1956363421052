#pragma once
// The bot component: ties a bot's health, view, movement, target finder and weapon together, takes
// its kind and stats from the wave's balance row when the level spawns it, and runs its death: the
// agent stops, the view plays the death, and 0.1 s before the bot is removed the kill is counted and
// its money (and, for fast, big and boss bots, gems) is dropped.

#include "engine/reactive/reactive_value.h"
#include "engine/reactive/signal.h"
#include "framework/ecs/entity_component.h"
#include "game/config/bot_unit_type.h"
#include "game/config/enemy_balance_config.h"

namespace Oskerra::Quorrin::Components {

class CHealth;
class CBotView;
class CNavMeshMovement;
class CFindTarget;
class CWeapon;

class CBot : public Trevalo::Core::ECS::EntityComponent<CBot> {
    ENGINE_REFLECTED(CBot)
public:
    /// True while the navigation agent moves at 0.1 m/s or more.
    Engine::ReactiveValue<bool> IsMoving{false};
    /// Sibling components, found when the component is created; null when the template lacks one.
    CHealth* Health() const;
    CBotView* View() const;
    CNavMeshMovement* Movement() const;
    CFindTarget* FindTarget() const;
    CWeapon* Weapon() const;

    /// The kind given by Init (None before).
    BotUnitType Type = BotUnitType::None;
    /// Money dropped on death; set by Init.
    int CoinDrop = 0;
    /// Fired once, when health first reaches zero or below.
    Engine::Signal<> Die;

    /// Stores the kind and the kind's stats of `waveData` on the bot's components and wires the bot's
    /// reactions (death on running out of health, damage from hits, the shoot animation). A kind
    /// outside the enumeration throws ArgumentOutOfRangeError("type"); None changes no stat.
    void Init(BotUnitType type, const Configs::EnemyBalanceItem& waveData);
    /// Plays the kind's death effect (vehicleDieFxPrefab at the bot for Fast, Big and Boss) and
    /// returns the death delay in seconds: 1.5 for Regular, 2 otherwise. A kind outside the
    /// enumeration throws ArgumentOutOfRangeError("Type").
    float DieFx();

protected:
    void OnComponentCreation() override;

private:
    void OnDie();
    void Reward();

    Engine::Handle<CHealth> _health;
    Engine::Handle<CBotView> _view;
    Engine::Handle<CNavMeshMovement> _movement;
    Engine::Handle<CFindTarget> _findTarget;
    Engine::Handle<CWeapon> _weapon;
    bool _dead = false;
};

}  // namespace Oskerra::Quorrin::Components
