#pragma once
// What one round came to, for the round-end window: filled from the round as it runs by the round
// manager's recorder, which also adds it to the player's run history (game/config/run_history.h),
// the source of the best waves.

#include <optional>

#include "engine/core/object.h"
#include "engine/reactive/subscription_bag.h"

namespace Oskerra::Quorrin::AppManagers {

class MData;
class MGame;
class MWorld;

struct RoundSummary {
    bool victory = false;
    int level = 0;           ///< zero-based index of the level played
    int wavesSurvived = 0;   ///< waves whose timer ran out during the round
    int waveReached = 0;     ///< one-based number of the wave running when the round ended
    int kills = 0;
    int moneyEarned = 0;     ///< money credited during the round; purchases are not subtracted
    int gemsEarned = 0;      ///< gems credited during the round
    float timeSurvived = 0;  ///< seconds of game time from the start to the end of the round
    int arena = -1;          ///< position in the level list of the arena played
    float gameSpeed = 1;     ///< the game speed most of the round's real time was spent at
    int bestWave = 0;        ///< the best wave reached on this level, this round included
    bool newBest = false;    ///< this round went further than every earlier one on the level
};

/// Follows the rounds of one round manager. A round starts being recorded at OnRoundStarted, stops
/// on the first frame the round is no longer active (within a frame of its win or lose condition),
/// and is complete at OnRoundFinished, before the level index is raised: it is then recorded in the run
/// history, which gives the level's best wave, and the store is saved.
class RoundSummaryRecorder {
public:
    /// Subscriptions go into `bag`; clearing it stops the recording.
    void Attach(MGame& game, MWorld& world, MData& data, Engine::SubscriptionBag& bag);
    /// The last completed round; empty before the first one.
    const std::optional<RoundSummary>& Last() const { return _last; }

private:
    void Begin();
    void CountSpeed();
    void Stop();
    void Complete(bool victory);

    Engine::Handle<MGame> _game;
    Engine::Handle<MWorld> _world;
    Engine::Handle<MData> _data;
    Engine::SubscriptionBag _round;  // the running round's watches
    RoundSummary _current;
    double _startTime = 0;
    double _secondsAtSpeed[3] = {};  // real time at each speed level while the round ran
    bool _recording = false;
    std::optional<RoundSummary> _last;
};

}  // namespace Oskerra::Quorrin::AppManagers
