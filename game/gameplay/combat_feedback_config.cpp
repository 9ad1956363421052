/*
 * Binds the combat feedback settings, which are effects, flash values, screen heights and
 * durations, to the field names reflection knows them by. There is no other logic here.
 */
#include "game/gameplay/combat_feedback_config.h"

namespace Oskerra::Quorrin::Configs {

ENGINE_REFLECT(CombatFeedbackConfig, "Oskerra.Quorrin.Configs.CombatFeedbackConfig") {
    // The strings stand apart from the C++ names: renaming a member leaves its field name as it
    // was, and a new member stays unknown to reflection until it gets an entry here.
    r.Field("soldierDeathFx", &CombatFeedbackConfig::soldierDeathFx)
        .Field("towerHitFx", &CombatFeedbackConfig::towerHitFx)
        .Field("towerExplosionFx", &CombatFeedbackConfig::towerExplosionFx)
        .Field("hitFlashColor", &CombatFeedbackConfig::hitFlashColor)
        .Field("hitFlashStrength", &CombatFeedbackConfig::hitFlashStrength)
        .Field("hitFlashSeconds", &CombatFeedbackConfig::hitFlashSeconds)
        .Field("muzzleFlashSeconds", &CombatFeedbackConfig::muzzleFlashSeconds)
        .Field("damageNumberScreenHeight", &CombatFeedbackConfig::damageNumberScreenHeight)
        .Field("healthBarScreenHeight", &CombatFeedbackConfig::healthBarScreenHeight)
        .Field("towerDebrisSeconds", &CombatFeedbackConfig::towerDebrisSeconds);
}

}  // namespace Oskerra::Quorrin::Configs
