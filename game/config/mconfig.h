#pragma once
// The configuration manager: holds the six configuration assets, checks them when it initialises
// (the three balance tables are loaded by name from the resource folder when the scene leaves them
// unassigned) and hands them out. Readers keep the asset, so developer edits of balance rows are seen
// by every later lookup.

#include "engine/async/task.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "framework/managers/typed_manager.h"
#include "game/config/core_config.h"
#include "game/config/dev_config.h"
#include "game/config/enemy_balance_config.h"
#include "game/config/levels_config.h"
#include "game/config/player_balance_config.h"

namespace Oskerra::Quorrin::AppManagers {

class MConfig : public Trevalo::Core::ManagersCore::Manager<MConfig> {
    ENGINE_REFLECTED(MConfig)
public:
    // The references as they are (null when missing); they never load or create anything.
    Engine::Handle<Configs::DevConfig> Dev() const { return _devConfig; }
    Engine::Handle<Configs::CoreConfig> Core() const { return _coreConfig; }
    Engine::Handle<Configs::LevelsConfig> Levels() const { return _levelsConfig; }
    Engine::Handle<Configs::EnemyBalanceConfig> EnemyBalance() const { return _enemyBalanceConfig; }
    Engine::Handle<Configs::PlayerBalanceConfig> PlayerBalance() const { return _playerBalanceConfig; }
    Engine::Handle<Configs::PlayerBalanceMenuConfig> PlayerBalanceMenu() const { return _playerBalanceMenuConfig; }

    /// Resource names of the balance tables ("resources/<name>.json").
    static constexpr const char* kEnemyBalanceResource = "EnemyBalanceConfig";
    static constexpr const char* kPlayerBalanceResource = "PlayerBalanceConfig";
    static constexpr const char* kPlayerBalanceMenuResource = "PlayerBalanceMenuConfig";

protected:
    Engine::Task<> ManagerInitialization() override;

private:
    template <class T>
    void LoadIfMissing(Engine::Handle<T>& field, const char* resourceName);

    Engine::Handle<Configs::DevConfig> _devConfig;
    Engine::Handle<Configs::CoreConfig> _coreConfig;
    Engine::Handle<Configs::LevelsConfig> _levelsConfig;
    Engine::Handle<Configs::EnemyBalanceConfig> _enemyBalanceConfig;
    Engine::Handle<Configs::PlayerBalanceConfig> _playerBalanceConfig;
    Engine::Handle<Configs::PlayerBalanceMenuConfig> _playerBalanceMenuConfig;
};

}  // namespace Oskerra::Quorrin::AppManagers
