/*
 * Runs a bot from its first stats to its reward by wiring signals between its sibling components.
 * Init copies the stats of the bot's kind from the balance row, then subscribes to health, hits
 * and shots. A hit goes to the view first and then lowers the health; health at zero fires Die,
 * which stops the agent, starts the death display and sets a timer for the reward. The
 * subscriptions and that timer are held in LifetimeDisposables. Init needs the sibling handles, so
 * component creation has to come before it.
 */
#include "game/gameplay/components/c_bot.h"

#include "engine/animation/animator.h"
#include "engine/core/errors.h"
#include "engine/reactive/streams.h"
#include "framework/managers/managers.h"
#include "game/config/app_consts.h"
#include "game/config/mconfig.h"
#include "game/gameplay/components/c_bot_view.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_nav_mesh_movement.h"
#include "game/gameplay/components/c_weapon.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mworld.h"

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

using Trevalo::Core::ManagersCore::Managers;

namespace {
// The kill is counted and rewarded this long before the bot is removed.
constexpr float kRewardLead = 0.1f;

struct KindStats {
    int health;
    float damage;
    float speed;
    int coinDrop;
};

// Picks the four columns of one kind from the row. None has no columns and would throw here, which
// is why Init asks only for the other kinds.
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
    // Checked before anything is stored, so a bad kind leaves the bot as it was.
    if (!IsDefined(type)) throw Engine::ArgumentOutOfRangeError("type");
    Type = type;
    CHealth& health = *_health;  // a bot template without health is a content fault: throws here
    if (type != BotUnitType::None) {
        const KindStats s = StatsOf(type, waveData);
        health.MaxHp = static_cast<float>(s.health);
        health.CurrentHp = static_cast<float>(s.health);
        // Movement and weapon are optional: a template without one skips that stat, while health
        // is required above.
        if (auto* m = Movement()) m->CurrentSpeed = s.speed;
        if (auto* w = Weapon()) w->Damage = s.damage;
        CoinDrop = s.coinDrop;
    }

    health.CurrentHp.Subscribe([this](float hp) {
        if (_dead || hp > 0) return;
        // Set before Die fires, so a health change made by a Die handler, or by a later hit on the
        // dying bot, cannot fire it again.
        _dead = true;
        Die.Fire();
    }).AddTo(LifetimeDisposables);
    health.TakeDamage.Subscribe([this](float dmg) {
        CHealth& h = *_health;
        // The view gets the health from before the hit and subtracts the damage itself. For 30
        // health and a hit of 10 it is given 30 and 10, and only then does the health become 20;
        // with the two steps swapped the hit would show twice.
        if (CBotView* v = View()) v->ShowTakenDmg(h.CurrentHp.Value(), h.MaxHp.Value(), dmg);
        h.CurrentHp = h.CurrentHp.Value() - dmg;
    }).AddTo(LifetimeDisposables);
    Die.Subscribe([this] { OnDie(); }).AddTo(LifetimeDisposables);
    if (auto* w = Weapon()) {
        w->Shoot.Subscribe([this] {
            if (auto* v = View()) {
                if (auto* a = v->Animator()) a->SetTrigger(AppCore::AppConsts::AnimShoot);
                v->ShowShot();
            }
        }).AddTo(LifetimeDisposables);
    }
}

// The returned delay drives both the removal and the reward timer, so changing a value here moves
// both.
float CBot::DieFx() {
    switch (Type) {
        case BotUnitType::Regular: return 1.5f;
        case BotUnitType::None: return 2.0f;
        case BotUnitType::Fast:
        case BotUnitType::Big:
        case BotUnitType::Boss: {
            auto* config = Managers::Resolve<AppManagers::MConfig>();
            auto* world = Managers::Resolve<AppManagers::MWorld>();
            // Without a config or world the effect is skipped, but the death still takes its 2
            // seconds.
            if (config && world)
                if (const Engine::ParticleSystem* fx = config->Core()->vehicleDieFxPrefab.Get()) world->SpawnFx(fx, GetTransform().Position(), true);
            return 2.0f;
        }
    }
    throw Engine::ArgumentOutOfRangeError("Type");
}

void CBot::OnDie() {
    if (CNavMeshMovement* m = Movement())
        if (Engine::NavAgent* agent = m->Agent()) agent->Stop();
    const float delay = DieFx();
    if (CBotView* v = View()) v->OnDie(delay);
    // Falls 1.4 s after a Regular bot's death and 1.9 s after that of the other kinds. Reward
    // reads the bot's own position and CoinDrop, so it must run before the view's delayed destroy
    // takes the bot away.
    Engine::Timer(delay - kRewardLead).Subscribe([this] { Reward(); }).AddTo(LifetimeDisposables);
}

void CBot::Reward() {
    const Engine::Vec3 position = GetTransform().Position();
    auto* world = Managers::Resolve<AppManagers::MWorld>();
    if (!world) {
        LogError("MWorld is not registered; the kill is neither counted nor rewarded.");
        return;
    }
    Core::LevelData* level = world->CurrentLevel.Value().Get();
    // With no current level the kill is not counted and no gems drop, but the money below still
    // does.
    if (level) level->KillCounter = level->KillCounter.Value() + 1;
    world->SpawnCurrency(position, CoinDrop, CurrencyType::Money, false);
    if (level && (Type == BotUnitType::Fast || Type == BotUnitType::Big || Type == BotUnitType::Boss)) level->SpawnGemRewardByBotType(Type, position);
}

}  // namespace Oskerra::Quorrin::Components
