/*
 * Completes and checks the configuration references when the manager initialises. Three assets
 * must already be assigned, and a gap in them ends in AbortRegistration; the balance tables are
 * instead fetched by resource name, where a failed load is only logged.
 */
#include "game/config/mconfig.h"

#include <string>

#include "engine/assets/asset_database.h"

namespace Oskerra::Quorrin::AppManagers {

ENGINE_REFLECT(MConfig, "Oskerra.Quorrin.AppManagers.MConfig") {
    r.Field("_devConfig", &MConfig::_devConfig)
        .Field("_coreConfig", &MConfig::_coreConfig)
        .Field("_levelsConfig", &MConfig::_levelsConfig)
        .Field("_enemyBalanceConfig", &MConfig::_enemyBalanceConfig)
        .Field("_playerBalanceConfig", &MConfig::_playerBalanceConfig)
        .Field("_playerBalanceMenuConfig", &MConfig::_playerBalanceMenuConfig);
}

template <class T>
void MConfig::LoadIfMissing(Engine::Handle<T>& field, const char* resourceName) {
    // A table assigned in the scene takes precedence over the resource of that name.
    if (field) return;
    field = Engine::AssetDatabase::Current().LoadResource<T>(resourceName);
    Log(std::string(resourceName) + " is loaded. " + (field ? "True" : "False"));
}

Engine::Task<> MConfig::ManagerInitialization() {
    // Failures are collected in a flag rather than returned at once, so a single start logs every
    // missing asset.
    bool success = true;
    if (!_devConfig) {
        LogError("DevConfig is not stated");
        success = false;
    }
    if (!_coreConfig) {
        LogError("CoreConfig is not stated");
        success = false;
    }
    if (!_levelsConfig) {
        LogError("LevelsConfig is not stated");
        success = false;
    }
    // A missing balance table never fails the initialisation; its first lookup will.
    LoadIfMissing(_enemyBalanceConfig, kEnemyBalanceResource);
    LoadIfMissing(_playerBalanceConfig, kPlayerBalanceResource);
    LoadIfMissing(_playerBalanceMenuConfig, kPlayerBalanceMenuResource);
    // Tested after the loads, so the tables are attempted and logged even when the registration is
    // about to be aborted.
    if (!success) {
        LogError("Couldn't initialize due to errors");
        AbortRegistration();
    }
    co_return;
}

}  // namespace Oskerra::Quorrin::AppManagers
