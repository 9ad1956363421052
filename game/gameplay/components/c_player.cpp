/*
 * Arms the tower, applies hits to its health and reports the lost round. Enabling starts Init,
 * which waits for three managers, subscribes to shots, hits and death, and two frames later writes
 * the base stats, follows the level's stat levels and starts watching the health, in that order. A
 * hit then travels from TakeDamage to CurrentHp, and a fall to zero or below goes through Die to
 * OnDie and on to MGame. The subscriptions are kept in LifetimeDisposables and end when it is
 * cleared.
 */
#include "game/gameplay/components/c_player.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/async/awaitables.h"
#include "engine/core/errors.h"
#include "engine/reactive/streams.h"
#include "framework/managers/managers.h"
#include "game/config/app_consts.h"
#include "game/config/mconfig.h"
#include "game/config/mdata.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_player_view.h"
#include "game/gameplay/components/c_weapon.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/player_visibility_area.h"

namespace Oskerra::Quorrin::Components {

using Configs::PlayerBalanceItem;
using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(CPlayer, "Oskerra.Quorrin.Components.CPlayer") { r.Base<Trevalo::Core::ECS::EntityComponent<>>(); }

namespace {
const std::vector<PlayerBalanceItem>& Rows(const Engine::Handle<Configs::PlayerBalanceMenuConfig>& table) {
    if (!table) throw Engine::NullReferenceError("[CPlayer]: MConfig has no PlayerBalanceMenuConfig.");
    return table->Items;
}
const std::vector<PlayerBalanceItem>& Rows(const Engine::Handle<Configs::PlayerBalanceConfig>& table) {
    if (!table) throw Engine::NullReferenceError("[CPlayer]: MConfig has no PlayerBalanceConfig.");
    return table->Items;
}

// Persistent levels outside the menu table use its first or last row.
const PlayerBalanceItem& ClampedRow(const std::vector<PlayerBalanceItem>& rows, int level) {
    // Checked before the clamp, whose upper bound would be -1 for an empty table, below its lower
    // bound of 0.
    if (rows.empty()) throw Engine::IndexOutOfRangeError("[CPlayer]: the menu balance table has no rows.");
    // With 10 rows, level 12 reads row 9 and level -1 reads row 0.
    return rows[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(rows.size()) - 1))];
}

// In-round levels beyond the in-round table use its last row; they are never negative.
const PlayerBalanceItem& CappedRow(const std::vector<PlayerBalanceItem>& rows, int level) {
    // The size becomes an int before 1 is subtracted, so an empty table gives -1 and reaches the
    // throw below instead of wrapping to a huge index. With 5 rows, level 7 reads row 4.
    const int index = std::min(level, static_cast<int>(rows.size()) - 1);
    if (index < 0) throw Engine::IndexOutOfRangeError("[CPlayer]: no in-round balance row for level " + std::to_string(level) + ".");
    return rows[static_cast<std::size_t>(index)];
}
}  // namespace

CHealth* CPlayer::Health() const { return _health.Get(); }
CPlayerView* CPlayer::View() const { return _view.Get(); }
CWeapon* CPlayer::Weapon() const { return _weapon.Get(); }
CFindTarget* CPlayer::FindTarget() const { return _findTarget.Get(); }
Core::PlayerVisibilityArea* CPlayer::VisibilityArea() const { return _visibilityArea.Get(); }
Core::LevelData* CPlayer::Level() const { return _level.Get(); }

void CPlayer::OnComponentCreation() {
    _health = GetComponent<CHealth>();
    _view = GetComponent<CPlayerView>();
    _weapon = GetComponent<CWeapon>();
    _findTarget = GetComponent<CFindTarget>();
    _visibilityArea = GetComponent<Core::PlayerVisibilityArea>();
}

void CPlayer::OnComponentEnable() { Init(); }

Engine::CancellationToken CPlayer::LifetimeToken() {
    // The disposable's callback shares ownership of the source, so the source outlives this call
    // and can still be cancelled later.
    auto source = std::make_shared<Engine::CancellationSource>();
    LifetimeDisposables.Add(Engine::Disposable::Create([source] { source->Cancel(); }));
    return source->Token();
}

Engine::Task<> CPlayer::Init() {
    _level = GetComponentInParent<Core::LevelData>(true);
    auto* config = co_await Managers::ResolveAsync<AppManagers::MConfig>();
    auto* data = co_await Managers::ResolveAsync<AppManagers::MData>();
    auto* game = co_await Managers::ResolveAsync<AppManagers::MGame>();
    if (!IsActiveAndEnabled()) co_return;  // disabled while waiting: the next enabling starts again
    _config = config;
    _data = data;
    _game = game;
    if (!config || !data || !game) {
        LogError("The tower cannot be armed: MConfig, MData or MGame did not register.");
        co_return;
    }
    CHealth& health = *_health;  // a tower template without health or weapon is a content fault
    CWeapon& weapon = *_weapon;
    // Taken before the two-frame wait, so clearing LifetimeDisposables during the wait makes it
    // fail and Init stops before it sets stats or adds more subscriptions.
    Engine::CancellationToken armed = LifetimeToken();

    weapon.Shoot.Subscribe([this] {
        if (auto* view = View()) {
            if (auto* animator = view->Animator()) animator->SetTrigger(AppCore::AppConsts::AnimShoot);
            view->ShowShot();
        }
    }).AddTo(LifetimeDisposables);
    health.TakeDamage.Subscribe([this](float dmg) {
        CHealth& h = *_health;
        // Tests the health before the hit, so the killing blow still flashes while later hits on a
        // dead tower do not. The result is not clamped: 5 health and 8 damage leave -3, which the
        // watch in Init accepts as dead.
        if (auto* view = View(); view && h.CurrentHp.Value() > 0) view->ShowHit();
        h.CurrentHp = h.CurrentHp.Value() - dmg;
    }).AddTo(LifetimeDisposables);
    Die.Subscribe([this] { OnDie(); }).AddTo(LifetimeDisposables);

    if (!co_await Engine::Frames(2, armed).NoThrow()) co_return;
    // Overwrites CurrentHp, so damage taken during the two-frame wait does not carry over.
    SetStartStats();
    SubscribeToStatLevels();
    // CurrentHp starts at 0 by default, so watching before SetStartStats could match at once and
    // kill the tower as it is armed. FirstWhere passes on a single match, so further hits below
    // zero do not fire Die again.
    _health->CurrentHp.FirstWhere([](const float& hp) { return hp <= 0; }).Subscribe([this] { Die.Fire(); }).AddTo(LifetimeDisposables);
}

void CPlayer::SetStartStats() {
    const auto& rows = Rows(_config->PlayerBalanceMenu());
    AppManagers::MData& data = *_data;
    // The four persistent levels are independent, so the stats may come from four different rows.
    _startDmg = ClampedRow(rows, data.PlayerLvlDmg.Value()).Damage;
    _startFireRate = ClampedRow(rows, data.PlayerLvlFireRate.Value()).FireRate;
    _startHp = ClampedRow(rows, data.PlayerLvlHp.Value()).Hp;
    _startRegenHp = ClampedRow(rows, data.PlayerLvlRegenHp.Value()).RegenHp;

    CWeapon& weapon = *_weapon;
    CHealth& health = *_health;
    weapon.Damage = _startDmg;
    weapon.FireRate = _startFireRate;  // an interval set from a rate: the in-round subscription replaces it
    health.MaxHp = _startHp;
    // Follows the MaxHp write, because it copies that value to start the tower at full health.
    health.CurrentHp = health.MaxHp.Value();
    health.RegenHp = _startRegenHp;
}

void CPlayer::SubscribeToStatLevels() {
    Core::LevelData* level = _level.Get();
    if (!level) {
        LogWarning("The tower is not inside a level: no in-round stat levels to follow.");
        return;
    }
    // Read on every change, so developer edits of the table apply to the next purchase.
    auto rows = [this]() -> const std::vector<PlayerBalanceItem>& { return Rows(_config->PlayerBalance()); };
    level->PlayerLvlDmg.Subscribe([this, rows](int k) { _weapon->Damage = _startDmg + CappedRow(rows(), k).Damage; }).AddTo(LifetimeDisposables);
    level->PlayerLvlFireRate.Subscribe([this, rows](int k) {
        // The rates are added first and then inverted, as the weapon takes an interval: a base of
        // 1.5 plus a row of 0.5 gives 1 / 2 = 0.5.
        _weapon->FireRate = 1.0f / (_startFireRate + CappedRow(rows(), k).FireRate);
    }).AddTo(LifetimeDisposables);
    // Raises the ceiling only. A tower at 80 of 100 that gains 20 stands at 80 of 120, and
    // regeneration, if it has any, fills the rest.
    level->PlayerLvlHp.Subscribe([this, rows](int k) { _health->MaxHp = _startHp + CappedRow(rows(), k).Hp; }).AddTo(LifetimeDisposables);
    level->PlayerLvlRegenHp.Subscribe([this, rows](int k) {
        _health->RegenHp = _startRegenHp + CappedRow(rows(), k).RegenHp;
    }).AddTo(LifetimeDisposables);
}

void CPlayer::OnDie() {
    if (auto* view = View()) view->OnDie();
    // The delay leaves time for the destruction to be seen. Clearing LifetimeDisposables within
    // that second cancels the loss, and the game handle is checked again when the timer fires.
    Engine::Timer(1.0f).Subscribe([this] {
        if (auto* game = _game.Get()) game->LoseConditionReached.Fire();
    }).AddTo(LifetimeDisposables);
}

}  // namespace Oskerra::Quorrin::Components
