#pragma once
// The dynamic-difficulty manager: counts every finished round and keeps the player's win and loss
// streaks in the persistent data. After the warm-up rounds, a win run or loss run of the configured
// length completes a difficulty change and the streaks start afresh. The change itself has no effect
// in this game: no balance value depends on the streaks.

#include "engine/async/task.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "framework/managers/typed_manager.h"
#include "game/gameplay/dynamic_difficulty_config.h"

namespace Oskerra::Quorrin::AppManagers {

class MData;
class MGame;

class MDynamicDifficulty : public Trevalo::Core::ManagersCore::Manager<MDynamicDifficulty> {
    ENGINE_REFLECTED(MDynamicDifficulty)
public:
    /// Updates RoundsPlayed, WinsInARow and LosesInARow for one finished round. Needs MData resolved.
    void AdjustDifficulty(bool roundWon);
    /// No effect in this game.
    void IncreaseDifficulty() {}
    void DecreaseDifficulty() {}
    void ApplyDifficulty() {}

protected:
    Engine::Task<> ManagerInitialization() override;

private:
    // editor-set, required
    Engine::Handle<Configs::DynamicDifficultyConfig> _difConfig;

    Engine::Handle<MData> _data;
    Engine::Handle<MGame> _game;
};

}  // namespace Oskerra::Quorrin::AppManagers
