#pragma once
// The player's tower. Its four stats are the menu table's row for the persistent stat level plus the
// in-round table's row for the level's in-round stat level; in-round purchases take effect on the
// frame they happen. When its health first reaches zero the tower is destroyed and, one second of
// game time later, the round is lost.

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/reactive/signal.h"
#include "framework/ecs/entity_component.h"
#include "game/config/fwd.h"
#include "game/config/player_balance_config.h"
#include "game/gameplay/fwd.h"

namespace Oskerra::Quorrin::Components {

class CHealth;
class CPlayerView;
class CWeapon;
class CFindTarget;

class CPlayer : public Trevalo::Core::ECS::EntityComponent<CPlayer> {
    ENGINE_REFLECTED(CPlayer)
public:
    /// Fired once, when the tower's health first reaches zero or below.
    Engine::Signal<> Die;

    /// Sibling components, found when the component is created; null when the template lacks one.
    CHealth* Health() const;
    CPlayerView* View() const;
    CWeapon* Weapon() const;
    CFindTarget* FindTarget() const;
    Core::PlayerVisibilityArea* VisibilityArea() const;
    /// The level that contains the tower (found when it is enabled); null outside a level.
    Core::LevelData* Level() const;

    /// The menu-table values of the persistent stat levels (0 until the tower is armed).
    float StartDmg() const { return _startDmg; }
    float StartFireRate() const { return _startFireRate; }
    float StartHp() const { return _startHp; }
    float StartRegenHp() const { return _startRegenHp; }

    /// Started when the component is enabled: awaits MConfig, MData and MGame, wires the shoot
    /// animation, the hits and the death at once, and two frames later sets the stats, follows the
    /// in-round levels and watches the health.
    Engine::Task<> Init();
    /// The base stats from the menu table (persistent levels clamped into the table), applied to the
    /// weapon and the health (CurrentHp = MaxHp). An empty table throws IndexOutOfRangeError.
    void SetStartStats();
    /// Follows the level's four in-round stat levels (current value at once, then each change),
    /// adding the in-round table's row (level capped at its last row) to the base stats. An empty
    /// table throws IndexOutOfRangeError.
    void SubscribeToStatLevels();

protected:
    void OnComponentCreation() override;
    void OnComponentEnable() override;

private:
    void OnDie();
    /// A token cancelled when LifetimeDisposables is cleared.
    Engine::CancellationToken LifetimeToken();

    Engine::Handle<AppManagers::MConfig> _config;
    Engine::Handle<AppManagers::MData> _data;
    Engine::Handle<AppManagers::MGame> _game;
    Engine::Handle<Core::LevelData> _level;
    float _startDmg = 0;
    float _startFireRate = 0;
    float _startHp = 0;
    float _startRegenHp = 0;
    Engine::Handle<CHealth> _health;
    Engine::Handle<CPlayerView> _view;
    Engine::Handle<CWeapon> _weapon;
    Engine::Handle<CFindTarget> _findTarget;
    Engine::Handle<Core::PlayerVisibilityArea> _visibilityArea;
};

}  // namespace Oskerra::Quorrin::Components
