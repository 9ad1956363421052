#pragma once
// Fixture of the round, world, level and camera tests: the game's managers placed in a scene built in
// code (data on the in-memory store, configuration assets owned by the test, the pool, the UI manager
// with the gameplay and round-end windows, the camera rig), a level template with its runtime
// behaviours, and bot and pack templates. Keyboard input is applied each frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/pool/object_pool.h"
#include "engine/render/camera.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "game/config/core_config.h"
#include "game/config/dev_config.h"
#include "game/config/enemy_balance_config.h"
#include "game/config/levels_config.h"
#include "game/config/mconfig.h"
#include "game/config/mdata.h"
#include "game/config/player_balance_config.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "game/presentation/mcamera.h"
#include "tests/support/engine_test.h"

namespace Tests::Game {

using namespace Oskerra::Quorrin;

/// Sets a serialized field (a value of exactly type T, or a reference) through the class's
/// reflection, so that private editor-set fields can be given as content would give them.
void SetFieldValue(Engine::Object& o, const std::string& field, const void* value, std::type_index type);
void SetFieldRef(Engine::Object& o, const std::string& field, Engine::Object* value);
template <class T>
void SetField(Engine::Object& o, const std::string& field, const T& value) {
    SetFieldValue(o, field, &value, typeid(T));
}

/// A row with the given counts of regular, fast, big and boss bots, and distinct stats per kind.
Configs::EnemyBalanceItem Row(int regular, int fast, int big, int boss);

class WorldTest : public Testing::EngineTest {
protected:
    WorldTest();
    ~WorldTest() override;

    /// Places every manager (after the level templates were added) and steps until they registered.
    void PlaceManagers(bool withMainCamera = true);
    /// A level template with its runtime behaviours, a spawn point at `spawnPoint` and a Tower child.
    Core::LevelData* AddLevelTemplate(const std::string& name, Engine::Vec3 spawnPoint = {0, 0, 10});
    /// LoadLevel, run to completion.
    Core::LevelData* LoadLevel();
    /// LoadLevel, then LaunchRound with the level behind the menu; returns when the round is active.
    Core::LevelData* StartRound();
    /// One frame in which `key` went down.
    void Press(Engine::Key key);
    /// Root objects of the active scene that carry a LevelData (destroyed ones are gone after a frame).
    int LevelInstances();

    std::unique_ptr<Configs::CoreConfig> core = std::make_unique<Configs::CoreConfig>();
    std::unique_ptr<Configs::LevelsConfig> levels = std::make_unique<Configs::LevelsConfig>();
    std::unique_ptr<Configs::EnemyBalanceConfig> enemies = std::make_unique<Configs::EnemyBalanceConfig>();
    std::unique_ptr<Configs::DevConfig> dev = std::make_unique<Configs::DevConfig>();
    std::unique_ptr<Configs::PlayerBalanceConfig> playerBalance = std::make_unique<Configs::PlayerBalanceConfig>();
    std::unique_ptr<Configs::PlayerBalanceMenuConfig> playerMenuBalance = std::make_unique<Configs::PlayerBalanceMenuConfig>();
    std::unique_ptr<Trevalo::Core::UI::UIConfig> uiConfig = std::make_unique<Trevalo::Core::UI::UIConfig>();

    AppManagers::MData* data = nullptr;
    AppManagers::MConfig* config = nullptr;
    AppManagers::MWorld* world = nullptr;
    AppManagers::MGame* game = nullptr;
    AppManagers::MCamera* camera = nullptr;
    Trevalo::Core::UI::UIManager* ui = nullptr;
    Engine::ObjectPool* pool = nullptr;
    Engine::SceneObject* holder = nullptr;
    Engine::Camera* mainCamera = nullptr;
    Engine::SceneObject* worldLight = nullptr;
    Engine::SceneObject* idleView = nullptr;

private:
    std::unique_ptr<Engine::SceneObject> Template(const std::string& name);
    std::vector<std::unique_ptr<Engine::SceneObject>> _templates;
};

}  // namespace Tests::Game
