#pragma once
// Whole-game runs from the real content, headless: the loading scene, "MainScene" and everything it
// starts, on an in-memory player store the test may fill first. A test may boot from a copy of the
// content with one file changed.

#include <filesystem>
#include <string>

#include "engine/platform/input.h"
#include "engine/storage/key_value_store.h"
#include "framework/ui/ui_manager.h"
#include "game/config/enemy_balance_config.h"
#include "game/config/mdata.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "tests/support/engine_test.h"

namespace Scenarios {

class BootTest : public Testing::EngineTest {
protected:
    BootTest();
    ~BootTest() override;

    Engine::KeyValueStore& Store() { return Engine::KeyValueStore::Current(); }
    /// Boots from the loading scene and steps until AppCore::AppInitialized (at most `seconds`).
    /// False when it never became true.
    bool Boot(float seconds = 10);
    /// Copies the real content to a temporary folder, replaces `from` by `to` (once) in one file and
    /// makes the copy the content root.
    void BootFromPatchedContent(const std::string& contentPath, const std::string& from, const std::string& to);
    /// A player past the tutorial on `level` (MData.Level: 0, 1 and 2 are the three arenas), booted
    /// to the main menu; false when it never got there.
    bool BootToMenu(int level);
    /// Empties every wave of the loaded balance but the first, and returns the first for the test to
    /// fill (its counts zero too).
    Oskerra::Quorrin::Configs::EnemyBalanceItem& OnlyTheFirstWave();
    /// Steps frames until `done` holds (at most `seconds` of real time); false on time-out.
    bool StepUntil(const std::function<bool()>& done, float seconds = 10);
    /// One frame in which `key` went down.
    void Press(Engine::Key key);

    Oskerra::Quorrin::AppManagers::MData* Data();
    Oskerra::Quorrin::AppManagers::MGame* Game();
    Oskerra::Quorrin::AppManagers::MWorld* WorldManager();
    Trevalo::Core::UI::UIManager* Ui();
    /// The class name of the current window ("" for none).
    std::string CurrentWindowName();
    /// Objects carrying a LevelData in the scenes.
    int LevelInstances();

    std::filesystem::path patchedRoot;
};

}  // namespace Scenarios
