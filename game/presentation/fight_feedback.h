#pragma once
// What the fight sounds like, and the camera's shake when the tower falls: it follows MWorld's
// combat announcements and plays the shot, hit, bot-death and tower-destroyed sounds through the
// Sound facade (so they obey the player's sound switch). Sounds of a kind closer together than
// its interval are dropped, so a crowd's volley is one shot, not fifty. The shake follows the
// vibration switch: a player who turned vibrations off gets none.

#include <array>

#include "engine/async/task.h"
#include "engine/core/reflection.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/managers/mb_with_log.h"
#include "game/presentation/sound_types.h"

namespace Oskerra::Quorrin::AppManagers {

class FightFeedback : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(FightFeedback)
public:
    /// Plays `type` unless the same kind played less than `interval` seconds of real time ago;
    /// true when it played.
    bool PlayThrottled(Configs::SoundTypes type, float interval);

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    Engine::Task<> Bind();

    // content
    float _towerShotInterval = 0.05f;
    float _botShotInterval = 0.15f;
    float _hitInterval = 0.06f;
    float _deathInterval = 0.05f;
    float _shakeAmplitude = 0.35f;
    float _shakeSeconds = 0.6f;

    Engine::SubscriptionBag _bag;
    std::array<double, 16> _lastPlayed{};
};

}  // namespace Oskerra::Quorrin::AppManagers
