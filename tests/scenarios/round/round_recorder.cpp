/*
 * Builds a RoundLog from two sources: subscriptions made in the constructor record instants such
 * as kills, shots, waves and the round's end, while Observe samples positions, agents, packs and
 * balances. Both write into the same log, and a bot's entry is found through _botIndex, which
 * holds a bot from its announcement until its death. Packs and balances are judged by their
 * difference from the previous call, so Observe has to run once after each frame for its per-frame
 * counts to mean what they say.
 */
#include "tests/scenarios/round/round_recorder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_source.h"
#include "game/config/mdata.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_nav_mesh_movement.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/components/c_weapon.h"
#include "game/gameplay/currency_pack.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/player_visibility_area.h"
#include "game/gameplay/wave_controller.h"

namespace Scenarios {

using namespace Oskerra::Quorrin;

namespace {

float Flat(const Engine::Vec3& a, const Engine::Vec3& b) { return Engine::Vec2::Distance({a.x, a.z}, {b.x, b.z}); }

// Inside the obstacle's box seen from above.
bool InFootprint(const Engine::NavMeshSource& obstacle, const Engine::Vec3& world) {
    // Working in the obstacle's own space lets a turned obstacle be tested like an upright one.
    // Height is ignored, and the edge itself counts as outside: with a size of 4 along x, 1.99
    // from the centre is inside and 2 is not.
    const Engine::Vec3 local = obstacle.GetTransform().InverseTransformPoint(world) - obstacle.Center();
    const Engine::Vec3& s = obstacle.Size();
    return std::abs(local.x) < s.x / 2 && std::abs(local.z) < s.z / 2;
}

}  // namespace

std::string ObstacleAt(Core::LevelData& level, const Engine::Vec3& position) {
    for (auto* s : level.GetSceneObject().GetComponentsInChildren<Engine::NavMeshSource>())
        if (s->Area() == Engine::NavArea::Obstacle && InFootprint(*s, position)) return s->GetSceneObject().Name();
    return "";
}

// The level must already have its player, which is dereferenced here without a check. The level
// and data are kept by reference and the tower by pointer, so they have to outlive the recorder's
// use of them.
RoundRecorder::RoundRecorder(Core::LevelData& level, AppManagers::MGame& game, AppManagers::MData& data, float attackDistance, float detectMargin)
    : _level(level), _data(data), _attackDistance(attackDistance), _tower(&level.Player()->GetTransform()) {
    for (auto* s : level.GetSceneObject().GetComponentsInChildren<Engine::NavMeshSource>())
        if (s->Area() == Engine::NavArea::Obstacle) _obstacles.push_back(s);
    // Baseline for the first ObservePacks, so that money owned before the recorder started isn't
    // counted as a gain.
    _lastBalance[0] = data.Money.Value();
    _lastBalance[1] = data.Gems.Value();

    Components::CPlayer& player = *level.Player();
    _log.towerMaxHp = player.Health()->MaxHp.Value();
    _log.towerSight = player.VisibilityArea()->CurrentValue() + detectMargin;
    player.Die.Subscribe([this] { _log.towerDiedAt = Engine::Time::GameTime(); }).AddTo(_subscriptions);
    player.Weapon()->Shoot.Subscribe([this, &player] {
        Components::CFindTarget& finder = *player.FindTarget();
        const Engine::Transform* target = finder.Target.Value().Get();
        // A shot without a target has no distance or aim to measure, so it is left out of the log.
        if (!target) return;
        TowerShot shot;
        shot.time = Engine::Time::GameTime();
        shot.fireInterval = player.Weapon()->FireRate;
        const Engine::Vec3 p = _tower->Position();
        shot.targetDistance = Flat(p, target->Position());
        shot.closestDistance = 1e9f;
        for (auto* bot : _level.BotSpawner()->SpawnedBots()) shot.closestDistance = std::min(shot.closestDistance, Flat(p, bot->GetTransform().Position()));
        Engine::Vec3 facing = _tower->Forward();
        Engine::Vec3 wanted = target->Position() - p;
        // Dropping the height leaves only the heading, so a target lower or higher than the tower
        // adds no aim error.
        facing.y = wanted.y = 0;
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos gives
        // NaN. A cosine of 0.5 becomes 60 degrees below.
        const float cosine = std::clamp(Engine::Vec3::Dot(facing.Normalized(), wanted.Normalized()), -1.0f, 1.0f);
        shot.aimErrorDegrees = std::acos(cosine) * 180.0f / 3.14159265f;
        _log.towerShots.push_back(shot);
    }).AddTo(_subscriptions);

    game.LoseConditionReached.Subscribe([this] {
        // Only the first firing sets the time; later ones just raise the count, so a repeat stays
        // visible.
        if (_log.loseConditionFirings++ == 0) _log.loseConditionAt = Engine::Time::GameTime();
    }).AddTo(_subscriptions);
    game.OnRoundFinished.Subscribe([this](bool won) { _log.roundFinished.emplace_back(won, Engine::Time::GameTime()); }).AddTo(_subscriptions);
    level.KillCounter.Subscribe([this](int kills) {
        // Only a rise adds a kill time, so a notification that repeats or lowers the value adds
        // none.
        if (kills > _log.killCounter) _log.killTimes.push_back(Engine::Time::GameTime());
        _log.killCounter = kills;
    }).AddTo(_subscriptions);
    level.WaveController()->CurrentWave.Subscribe([this, &player](int) {
        ++_log.wavesStarted;
        _log.towerHpAtWaveStart.push_back(player.Health()->CurrentHp.Value());
    }).AddTo(_subscriptions);

    Core::BotSpawner& spawner = *level.BotSpawner();
    // Picks up bots that spawned before the recorder existed; the subscription below covers later
    // ones.
    for (auto* bot : spawner.SpawnedBots()) OnBotAdded(bot);
    spawner.BotAdded.Subscribe([this](Components::CBot* bot) { OnBotAdded(bot); }).AddTo(_subscriptions);
}

// The handlers capture `this`, so they must be gone before the log they write to is.
RoundRecorder::~RoundRecorder() { _subscriptions.Clear(); }

void RoundRecorder::OnBotAdded(Components::CBot* bot) {
    if (!bot || _botIndex.count(bot)) return;
    BotRecord record;
    record.type = bot->Type;
    record.name = bot->GetSceneObject().Name();
    record.spawnPosition = bot->GetTransform().Position();
    record.spawnRadius = Flat(record.spawnPosition, _level.BotSpawner()->SpawnPoint()->Position());
    for (auto* o : _obstacles) record.spawnedInObstacle = record.spawnedInObstacle || InFootprint(*o, record.spawnPosition);
    // Handlers keep the index, not a reference, because later push_backs may move the records.
    const size_t index = _log.bots.size();
    _log.bots.push_back(record);
    _botIndex[bot] = index;
    Engine::Handle<Components::CBot> handle = bot;
    // Erased at death: a later bot may be made at the same address.
    bot->Die.Subscribe([this, index, bot] {
        _log.bots[index].diedAt = Engine::Time::GameTime();
        _log.bots[index].track.emplace_back(Engine::Time::GameTime(), bot->GetTransform().Position());
        _botIndex.erase(bot);
    }).AddTo(_subscriptions);
    if (Components::CWeapon* weapon = bot->Weapon()) {
        weapon->Shoot.Subscribe([this, index, handle] {
            ++_log.bots[index].shots;
            // A shot fired after death while not moving raises only `shots`, because diedAt is
            // already set by then.
            if (Components::CBot* b = handle.Get(); b && b->IsMoving.Value()) ++_log.bots[index].shotsWhileMoving;
            else if (_log.bots[index].diedAt < 0) ++_log.bots[index].shotsStandingAlive;
        }).AddTo(_subscriptions);
    }
}

void RoundRecorder::Observe() {
    ObserveBots();
    ObservePacks();
}

void RoundRecorder::ObserveBots() {
    const Engine::Vec3 tower = _tower->Position();
    for (auto* bot : _level.BotSpawner()->SpawnedBots()) {
        auto it = _botIndex.find(bot);
        // Bots that have died are no longer indexed, so their distances and flags stay as they
        // were in life.
        if (it == _botIndex.end()) continue;
        BotRecord& r = _log.bots[it->second];
        if (r.type == BotUnitType::None) r.type = bot->Type;  // Init runs after the spawner announced it
        const Engine::Vec3 p = bot->GetTransform().Position();
        // Until the agent first moves it the bot stands where the spawner put it (kept in spawnedInObstacle).
        const bool placed = p.x == r.spawnPosition.x && p.z == r.spawnPosition.z;
        for (auto* o : _obstacles)
            if (!placed && InFootprint(*o, p))
                _log.obstacleEntries.push_back(r.name + " in " + o->GetSceneObject().Name() + " at t=" + std::to_string(Engine::Time::GameTime()));
        const float d = Flat(p, tower);
        r.closestToTower = std::min(r.closestToTower, d);
        if (d <= _attackDistance && r.enteredRangeAt < 0) r.enteredRangeAt = Engine::Time::GameTime();
        const Engine::Vec3 fromSpawn = r.spawnPosition - tower;
        const Engine::Vec3 now = p - tower;
        // A negative dot product means the bot is on the far side of the tower from its spawn.
        // Spawned at 10 on x from the tower and now at -2, it gives -20 and has passed; within 1 m
        // of the centre the side isn't judged.
        if (d > 1.0f && fromSpawn.x * now.x + fromSpawn.z * now.z < 0) r.passedTower = true;
        Engine::NavAgent* agent = bot->Movement() ? bot->Movement()->Agent() : nullptr;
        if (agent && agent->IsStopped() && !bot->IsMoving.Value() && d <= _attackDistance + 0.05f) r.stoodInRange = true;
        r.farthestFromSpawn = std::max(r.farthestFromSpawn, Flat(p, r.spawnPosition));
        r.stoppedAlive = r.stoppedAlive || (agent && agent->IsStopped());
        constexpr double kTrackStep = 0.5;  // game seconds between two samples of a track
        const double time = Engine::Time::GameTime();
        // The small tolerance keeps a sample from slipping a frame when rounding makes a
        // half-second step come out just under 0.5.
        if (r.track.empty() || time - r.track.back().first >= kTrackStep - 1e-6) r.track.emplace_back(time, p);
    }
}

void RoundRecorder::ObservePacks() {
    int landed[2] = {0, 0};
    std::map<Core::CurrencyPack*, PackState> active;
    for (auto* pack : Engine::World::Current().FindObjectsOfType<Core::CurrencyPack>()) {
        if (pack->Count() <= 0) continue;
        const float y = pack->GetTransform().Position().y;
        auto it = _packs.find(pack);
        // The peak carries over only while the pack holds the same load; a new type or amount
        // starts a new flight at the present height.
        if (it != _packs.end() && it->second.type == pack->Type() && it->second.count == pack->Count())
            active[pack] = {pack->Type(), pack->Count(), std::max(it->second.peak, y)};
        else
            active[pack] = {pack->Type(), pack->Count(), y};
    }
    // A pack that was carrying an amount last frame and no longer is has landed (or was reused).
    for (const auto& [pack, state] : _packs) {
        auto it = active.find(pack);
        if (it != active.end() && it->second.count == state.count && it->second.type == state.type) continue;
        const int t = static_cast<int>(state.type);
        landed[t] += state.count;
        ++_log.packsDelivered[t];
        _log.packAmount[t] += state.count;
        _log.lowestPackPeak = std::min(_log.lowestPackPeak, state.peak);
    }
    // Replaced only after the comparison above, which needs the previous frame's packs.
    _packs = std::move(active);

    const int balance[2] = {_data.Money.Value(), _data.Gems.Value()};
    for (int t = 0; t < 2; ++t) {
        const int gain = balance[t] - _lastBalance[t];
        _log.balanceGain[t] += gain;
        // The credit must arrive in the same observation as the landing: packs of 10 and 5 landing
        // while the balance goes from 80 to 95 match. Spending counts as a mismatch too, since the
        // gain is net.
        if (gain != landed[t]) ++_log.framesCreditedWrongly;
        _lastBalance[t] = balance[t];
    }
}

}  // namespace Scenarios
