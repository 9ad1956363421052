#pragma once
// Watches a round of the real game frame by frame and keeps what a player would see happen: where
// bots appear and drive, when they shoot, what the tower aims at and when it fires, kills, currency
// packs and the balances they pay into, the tower's health per wave, and the end of the round.

#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/reactive/subscription_bag.h"
#include "game/config/bot_unit_type.h"
#include "game/config/currency_type.h"

namespace Engine {
class NavMeshSource;
class Transform;
}  // namespace Engine

namespace Oskerra::Quorrin {
namespace AppManagers {
class MData;
class MGame;
}  // namespace AppManagers
namespace Core {
class CurrencyPack;
class LevelData;
}  // namespace Core
namespace Components {
class CBot;
}
}  // namespace Oskerra::Quorrin

namespace Scenarios {

struct BotRecord {
    Oskerra::Quorrin::BotUnitType type = Oskerra::Quorrin::BotUnitType::None;
    std::string name;
    float spawnRadius = 0;         ///< horizontal distance from the spawn point when it appeared, m
    Engine::Vec3 spawnPosition;    ///< where it appeared
    bool spawnedInObstacle = false;  ///< appeared inside an obstacle's footprint
    float closestToTower = 1e9f;   ///< least horizontal distance to the tower while alive, m
    bool passedTower = false;      ///< was seen beyond the tower, on the side away from its spawn
    bool stoodInRange = false;     ///< stood still (agent stopped, not moving) within attack distance
    double enteredRangeAt = -1;    ///< game time it first came within attack distance, -1 if never
    int shots = 0;
    int shotsWhileMoving = 0;
    int shotsStandingAlive = 0;    ///< shots while it stood and still had health (a wreck may fire on)
    double diedAt = -1;            ///< game time of its Die, -1 while alive
    float farthestFromSpawn = 0;   ///< greatest horizontal distance from where it appeared while alive, m
    bool stoppedAlive = false;     ///< its agent was stopped while it still had health
    /// Where it was while alive: game time and position, about every half second of game time and at
    /// its death.
    std::vector<std::pair<double, Engine::Vec3>> track;
};

struct TowerShot {
    double time = 0;               ///< game time, s
    float targetDistance = 0;      ///< horizontal distance to the bot it aimed at, m
    float closestDistance = 0;     ///< horizontal distance of the closest live bot, m
    float aimErrorDegrees = 0;     ///< between the tower's facing and the direction to its target
    float fireInterval = 0;        ///< the weapon's FireRate at the shot, s
};

struct RoundLog {
    std::vector<BotRecord> bots;
    std::vector<TowerShot> towerShots;
    /// "bot in obstacle at t" for every frame a driving bot was inside an obstacle's footprint.
    std::vector<std::string> obstacleEntries;
    std::vector<double> killTimes;             ///< game time of every KillCounter increment
    int killCounter = 0;
    int packsDelivered[2] = {0, 0};            ///< by CurrencyType (Money, Gems)
    int packAmount[2] = {0, 0};                ///< amounts of the delivered packs
    int balanceGain[2] = {0, 0};               ///< how much MData.Money / MData.Gems rose
    int framesCreditedWrongly = 0;             ///< frames whose balance change differs from the packs landing
    float lowestPackPeak = 1e9f;               ///< least of the delivered packs' highest points, m
    std::vector<float> towerHpAtWaveStart;     ///< tower health when each wave began
    float towerMaxHp = 0;
    float towerSight = 0;                      ///< visibility radius plus the detection margin, m
    double towerDiedAt = -1;
    double loseConditionAt = -1;
    int loseConditionFirings = 0;
    std::vector<std::pair<bool, double>> roundFinished;  ///< result and game time of each OnRoundFinished
    int wavesStarted = 0;
};

/// The name of the level's obstacle whose footprint (its box seen from above) holds `position`; ""
/// when none does.
std::string ObstacleAt(Oskerra::Quorrin::Core::LevelData& level, const Engine::Vec3& position);

class RoundRecorder {
public:
    /// Starts watching the round of `level` (the tower must be armed). `attackDistance` is where bots
    /// stop, `detectMargin` what the tower sees beyond its visibility radius (both from CoreConfig).
    RoundRecorder(Oskerra::Quorrin::Core::LevelData& level, Oskerra::Quorrin::AppManagers::MGame& game,
                  Oskerra::Quorrin::AppManagers::MData& data, float attackDistance, float detectMargin);
    ~RoundRecorder();

    /// Reads the frame that just ran.
    void Observe();
    const RoundLog& Log() const { return _log; }

private:
    void OnBotAdded(Oskerra::Quorrin::Components::CBot* bot);
    void ObserveBots();
    void ObservePacks();

    struct PackState {
        Oskerra::Quorrin::CurrencyType type;
        int count;
        float peak;
    };

    Oskerra::Quorrin::Core::LevelData& _level;
    Oskerra::Quorrin::AppManagers::MData& _data;
    float _attackDistance;
    Engine::Transform* _tower;
    std::vector<Engine::NavMeshSource*> _obstacles;
    std::map<Oskerra::Quorrin::Components::CBot*, size_t> _botIndex;
    std::map<Oskerra::Quorrin::Core::CurrencyPack*, PackState> _packs;
    int _lastBalance[2];
    RoundLog _log;
    Engine::SubscriptionBag _subscriptions;
};

}  // namespace Scenarios
