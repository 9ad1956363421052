/*
 * Describes CoreConfig to reflection by pairing each field's text name with the member that holds
 * it.
 */
#include "game/config/core_config.h"

namespace Oskerra::Quorrin::Configs {

// The text names stand apart from the members, so renaming a member does not change them.
// CheckCore repeats four of them in its findings, waveDuration, timeBetweenWave and the two spawn
// radii, so a renamed one must change there too.
ENGINE_REFLECT(CoreConfig, "Oskerra.Quorrin.Configs.CoreConfig") {
    // CheckCore sets limits for those four fields alone; a value in another field here passes it
    // unexamined. The four bot prefabs match the kinds Regular, Fast, Big and Boss, and None has
    // no field because it has no template.
    r.Field("botDistanceForAttack", &CoreConfig::botDistanceForAttack)
        .Field("playerRotSpeed", &CoreConfig::playerRotSpeed)
        .Field("playerRotEulerYOffset", &CoreConfig::playerRotEulerYOffset)
        .Field("playerDetectAdditionalDist", &CoreConfig::playerDetectAdditionalDist)
        .Field("waveDuration", &CoreConfig::waveDuration)
        .Field("timeBetweenWave", &CoreConfig::timeBetweenWave)
        .Field("spawnBotRadiusMin", &CoreConfig::spawnBotRadiusMin)
        .Field("spawnBotRadiusMax", &CoreConfig::spawnBotRadiusMax)
        .Field("explosionForce", &CoreConfig::explosionForce)
        .Field("explosionRadius", &CoreConfig::explosionRadius)
        .Field("explosionUpwards", &CoreConfig::explosionUpwards)
        .Field("takenDmgTxtPrefab", &CoreConfig::takenDmgTxtPrefab)
        .Field("upgradedFxPrefab", &CoreConfig::upgradedFxPrefab)
        .Field("upgradedFxMenuPrefab", &CoreConfig::upgradedFxMenuPrefab)
        .Field("moneyPackPrefab", &CoreConfig::moneyPackPrefab)
        .Field("gemsPackPrefab", &CoreConfig::gemsPackPrefab)
        .Field("regularBotPrefab", &CoreConfig::regularBotPrefab)
        .Field("fastBotPrefab", &CoreConfig::fastBotPrefab)
        .Field("bigBotPrefab", &CoreConfig::bigBotPrefab)
        .Field("bossBotPrefab", &CoreConfig::bossBotPrefab)
        .Field("vehicleDieFxPrefab", &CoreConfig::vehicleDieFxPrefab)
        .Field("bulletHitFxPrefab", &CoreConfig::bulletHitFxPrefab)
        .Field("takenDmgHpBarDuration", &CoreConfig::takenDmgHpBarDuration)
        .Field("takenDmgHpTxtDuration", &CoreConfig::takenDmgHpTxtDuration)
        .Field("takenDmgHpTxtOffset", &CoreConfig::takenDmgHpTxtOffset);
}

}  // namespace Oskerra::Quorrin::Configs
