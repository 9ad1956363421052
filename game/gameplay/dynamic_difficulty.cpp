/*
 * Turns the round results signalled by MGame into counters stored in MData; the manager keeps no
 * count itself. Initialization checks the config, waits for MData and then MGame, and subscribes
 * last, so AdjustDifficulty can dereference the data and config without tests of its own.
 */
#include "game/gameplay/dynamic_difficulty.h"

#include "engine/core/log.h"
#include "framework/managers/managers.h"
#include "framework/utilities/saturating.h"
#include "game/config/mdata.h"
#include "game/gameplay/mgame.h"

namespace Oskerra::Quorrin::AppManagers {

using Trevalo::Core::ManagersCore::Managers;
using Trevalo::Utilities::SaturatingAdd;

ENGINE_REFLECT(MDynamicDifficulty, "Oskerra.Quorrin.AppManagers.MDynamicDifficulty") { r.Field("_difConfig", &MDynamicDifficulty::_difConfig); }

Engine::Task<> MDynamicDifficulty::ManagerInitialization() {
    if (!_difConfig) {
        Engine::Log::Error("[DynamicDifficultyManager]: Difficulty config is not stated", this);
        AbortRegistration();
        co_return;
    }
    _data = co_await Managers::ResolveAsync<MData>();
    _game = co_await Managers::ResolveAsync<MGame>();
    // Without the data there is nothing to count into; the resolver has already logged the time-out.
    if (_game && _data) _game->OnRoundFinished.Subscribe([this](bool won) { AdjustDifficulty(won); }).AddTo(LifetimeDisposables);
}

void MDynamicDifficulty::AdjustDifficulty(bool roundWon) {
    MData& data = *_data;
    const Configs::DynamicDifficultyConfig& config = *_difConfig;
    data.RoundsPlayed = SaturatingAdd(data.RoundsPlayed.Value(), 1);
    // RoundsPlayed already includes this round. With MatchesCoundStartAfter at 3, rounds 1 to 3
    // leave the streaks alone and round 4 is the first to count.
    if (data.RoundsPlayed.Value() <= config.MatchesCoundStartAfter) return;
    if (roundWon) {
        data.WinsInARow = SaturatingAdd(data.WinsInARow.Value(), 1);
        data.LosesInARow = 0;
        // With a limit of 3, the third win in a row raises the streak to 3 and this sets it back
        // to 0 in the same call. The >= also ends a stored run that is already past a limit
        // lowered since.
        if (data.WinsInARow.Value() >= config.WinsInARowToIncreaseDifficulty) {
            data.WinsInARow = 0;
            data.LosesInARow = 0;
        }
    } else {
        data.WinsInARow = 0;
        data.LosesInARow = SaturatingAdd(data.LosesInARow.Value(), 1);
        if (data.LosesInARow.Value() >= config.LosesInARowToDecreaseDifficulty) {
            data.WinsInARow = 0;
            data.LosesInARow = 0;
        }
    }
}

}  // namespace Oskerra::Quorrin::AppManagers
