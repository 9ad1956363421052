#include "game/gameplay/components/c_bot.h"

#include "engine/animation/animator.h"
#include "engine/core/errors.h"
#include "game/app/app_consts.h"
#include "game/gameplay/components/c_bot_view.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_nav_mesh_movement.h"
#include "game/gameplay/components/c_weapon.h"

namespace Oskerra::Quorrin::Components {

ENGINE_REFLECT(CBot, "Oskerra.Quorrin.Components.CBot") { r.Base<Trevalo::Core::ECS::EntityComponent<>>(); }

void CBot::OnComponentCreation() {
    _health = GetComponent<CHealth>();
    _view = GetComponent<CBotView>();
    _movement = GetComponent<CNavMeshMovement>();
    _findTarget = GetComponent<CFindTarget>();
    _weapon = GetComponent<CWeapon>();
}

CHealth* CBot::Health() const { return _health.Get(); }
CBotView* CBot::View() const { return _view.Get(); }
CNavMeshMovement* CBot::Movement() const { return _movement.Get(); }
CFindTarget* CBot::FindTarget() const { return _findTarget.Get(); }
CWeapon* CBot::Weapon() const { return _weapon.Get(); }

namespace {
struct KindStats {
    int health;
    float damage;
    float speed;
    int coinDrop;
};

KindStats StatsOf(BotUnitType type, const Configs::EnemyBalanceItem& row) {
    switch (type) {
        case BotUnitType::Regular: return {row.RegularEnemyHealth, row.RegularEnemyDamage, row.RegularEnemySpeed, row.RegularEnemyCoinDrop};
        case BotUnitType::Fast: return {row.FastEnemyHealth, row.FastEnemyDamage, row.FastEnemySpeed, row.FastEnemyCoinDrop};
        case BotUnitType::Big: return {row.BigEnemyHealth, row.BigEnemyDamage, row.BigEnemySpeed, row.BigEnemyCoinDrop};
        case BotUnitType::Boss: return {row.BossEnemyHealth, row.BossEnemyDamage, row.BossEnemySpeed, row.BossEnemyCoinDrop};
        default: throw Engine::ArgumentOutOfRangeError("type");
    }
}
}  // namespace

void CBot::Init(BotUnitType type, const Configs::EnemyBalanceItem& waveData) {
    if (!IsDefined(type)) throw Engine::ArgumentOutOfRangeError("type");
    Type = type;
    CHealth& health = *_health;  // a bot template without health is a content fault: throws here
    if (type != BotUnitType::None) {
        const KindStats s = StatsOf(type, waveData);
        health.MaxHp = static_cast<float>(s.health);
        health.CurrentHp = static_cast<float>(s.health);
        if (auto* m = Movement()) m->CurrentSpeed = s.speed;
        if (auto* w = Weapon()) w->Damage = s.damage;
        CoinDrop = s.coinDrop;
    }

    health.CurrentHp.Subscribe([this](float hp) {
        if (_dead || hp > 0) return;
        _dead = true;
        Die.Fire();
    }).AddTo(LifetimeDisposables);
    // The hit presentation (damage number, bar) hooks in here, before the health drops.
    health.TakeDamage.Subscribe([this](float dmg) {
        CHealth& h = *_health;
        h.CurrentHp = h.CurrentHp.Value() - dmg;
    }).AddTo(LifetimeDisposables);
    if (auto* w = Weapon()) {
        w->Shoot.Subscribe([this] {
            if (auto* v = View())
                if (auto* a = v->Animator()) a->SetTrigger(AppCore::AppConsts::AnimShoot);
        }).AddTo(LifetimeDisposables);
    }
}

}  // namespace Oskerra::Quorrin::Components
