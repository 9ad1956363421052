// Content that loads but would stall the game once it runs: `quorrin content check` names each form
// with its file and JSON path, and the game's start refuses it with that same line instead of
// starting. Each case patches one file of a copy of the real content.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/content_checker.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_root.h"
#include "game/app/app_boot.h"
#include "tests/scenarios/boot_fixture.h"

namespace {

namespace fs = std::filesystem;

// One edit to the content and the single failure it must cause. `file` and `reported` differ when
// the damage is noticed where the content is used: emptying configs/LevelsConfig.json is reported
// at the `_levelsConfig` field of scenes/MainScene.json, and removing MainScene.json is reported
// at the scene that loads it.
struct RefusalCase {
    const char* name;
    std::string file;     ///< the content file patched
    std::string from;     ///< replaced once by `to`; "" replaces the whole file, and a `to` of "" too removes it
    std::string to;
    std::string reported; ///< the file the check names
    std::string path;     ///< how the JSON path it names ends
    std::string text;     ///< what it says is wrong there
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Adds a patched content folder to the boot fixture. The test body calls Patch first, then runs
// the checker and the game's start in this same process, so both read the one patched copy.
class ContentRefusalTest : public Scenarios::BootTest, public testing::WithParamInterface<RefusalCase> {
protected:
    // Copies the content root in use to a new temporary folder, changes one file there and makes
    // the copy the content root. The source folder is only read, so a case cannot spoil the
    // content for the next one.
    void Patch(const RefusalCase& c) {
        std::random_device rd;
        patchedRoot = fs::temp_directory_path() / ("quorrin-refusal-" + std::to_string(rd())) / "content";
        // The recursive copy creates the last folder, `content`, but not the one above it, which
        // must exist beforehand.
        fs::create_directories(patchedRoot.parent_path());
        fs::copy(Engine::ContentRoot::Get(), patchedRoot, fs::copy_options::recursive);
        const fs::path file = patchedRoot / c.file;
        std::string text;
        // With a `from`, the file's text is read and edited; without one, `to` becomes the whole
        // text. An empty `to` therefore means two things: with a `from` it cuts that fragment out
        // (NoCoreConfiguration), and without one it leads to the removal below (MissingMainScene).
        if (!c.from.empty()) {
            std::stringstream in;
            in << std::ifstream(file).rdbuf();
            text = in.str();
            // Only the first occurrence is replaced, which decides the row in the expected path:
            // the first "RegularEnemiesNumber":5 is in Items/0, while the first "HpPrice":39 is in
            // Items/1. The assertion stops a case whose fragment no longer matches the content,
            // for example after a balance change, from running on unpatched content.
            const auto at = text.find(c.from);
            ASSERT_NE(at, std::string::npos) << c.from << " is not in " << c.file;
            text.replace(at, c.from.size(), c.to);
        } else {
            text = c.to;
        }
        if (text.empty()) fs::remove(file);
        else std::ofstream(file, std::ios::trunc) << text;
        // Neither the checker nor AppBoot::Start is given a folder by the test; the content root
        // set here is what points them at the copy, so Patch has to come before both.
        Engine::ContentRoot::Set(patchedRoot.string());
    }
};

// Runs once per RefusalCase. The checker's issue text is taken first and then serves as the
// expected text of the exception, so the two messages cannot drift apart unnoticed.
TEST_P(ContentRefusalTest, TheCheckNamesTheFileAndPathAndTheGameRefusesToStartWithTheSameLine) {
    const RefusalCase& c = GetParam();
    Patch(c);
    const Engine::ContentCheckReport report = Engine::ContentChecker::Run(false);
    // Warnings are left out, so they may accompany the failure. The pointers refer into `report`,
    // which has to outlive them.
    std::vector<const Engine::ContentIssue*> failures;
    for (const Engine::ContentIssue& issue : report.issues)
        if (issue.kind != Engine::ContentIssue::Kind::Warning) failures.push_back(&issue);
    // Exactly one failure is wanted: one broken value must not set off a chain of further errors.
    // The message can read failures[1] because a count that is neither 0 nor 1 is at least 2.
    ASSERT_EQ(failures.size(), 1u) << (failures.empty() ? std::string("the check passed") : failures[1]->text);
    const Engine::ContentIssue& issue = *failures[0];
    EXPECT_EQ(issue.file, c.reported);
    const std::string where = "content/" + c.reported + ": ";
    EXPECT_EQ(issue.text.rfind(where, 0), 0u) << issue.text;
    const std::string tail = c.path + ": error: ";
    const auto at = issue.text.find(tail);
    ASSERT_NE(at, std::string::npos) << issue.text;
    // The search for a slash starts right after the file prefix and must succeed at that very
    // position, which means the pointer begins there with nothing in between.
    EXPECT_EQ(issue.text.find('/', where.size()), where.size()) << "a JSON pointer follows the file: " << issue.text;
    EXPECT_TRUE(issue.text.ends_with(": " + c.text)) << issue.text;

    // Start has to throw a ContentError: returning normally reaches FAIL, and an exception of
    // another type is not caught here and fails the test as well.
    try {
        Oskerra::Quorrin::AppCore::AppBoot::Start(runtime);
        FAIL() << "the game started";
    } catch (const Engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()), "the content is refused: " + issue.text);
    }
    // The refusal must come before any window is opened.
    EXPECT_EQ(CurrentWindowName(), "");
}

// These texts replace a whole file. They keep the type and an Items list, so what the check
// objects to is the missing rows and not a malformed file.
const char* const kEmptyMenuTable = R"({"type": "Oskerra.Quorrin.Configs.PlayerBalanceMenuConfig", "fields": {"Items": []}})";
const char* const kEmptyRoundTable = R"({"type": "Oskerra.Quorrin.Configs.PlayerBalanceConfig", "fields": {"Items": []}})";
const char* const kEmptyEnemyTable = R"({"type": "Oskerra.Quorrin.Configs.EnemyBalanceConfig", "fields": {"Items": []}})";
// What `content check --fix` leaves of an emptied list: an interval clamped to (-1, -1).
const char* const kNoLevels =
    R"({"type": "Oskerra.Quorrin.Configs.LevelsConfig", "fields": {"WhenAllLevelsCompletedChoose": "LoopAll", "Interval": [-1, -1], "Levels": []}})";

// The lambda at the end turns each case's `name` into the suffix of its test name, so names must
// be unique and made of letters, digits or underscores. The numeric cases sit just past a limit: a
// wave duration of 0 is already refused, and an inner radius of 9 is refused for exceeding the
// outer 8, while -2 is refused for its sign. The quoted fragments must match the content files
// character for character, spacing included.
INSTANTIATE_TEST_SUITE_P(
    Forms, ContentRefusalTest,
    testing::Values(
        RefusalCase{"EmptyMenuUpgradeTable", "resources/PlayerBalanceMenuConfig.json", "", kEmptyMenuTable,
                    "resources/PlayerBalanceMenuConfig.json", "/fields/Items",
                    "has no rows; its row 0 holds the tower's stats before any upgrade, and the menu's upgrades read it"},
        RefusalCase{"EmptyInRoundUpgradeTable", "resources/PlayerBalanceConfig.json", "", kEmptyRoundTable, "resources/PlayerBalanceConfig.json",
                    "/fields/Items", "has no rows; its row 0 is the tower's in-round level before any purchase, without which the tower never arms"},
        RefusalCase{"EmptyEnemyTable", "resources/EnemyBalanceConfig.json", "", kEmptyEnemyTable, "resources/EnemyBalanceConfig.json",
                    "/fields/Items", "has no rows; every wave spawns from a row, so the round would spawn no bot and never end"},
        RefusalCase{"EmptyLevelsList", "configs/LevelsConfig.json", "", kNoLevels, "scenes/MainScene.json", "/fields/_levelsConfig",
                    "names a level list with no level (Levels is empty); a round has no level to load"},
        RefusalCase{"NoCoreConfiguration", "scenes/MainScene.json", "\"_coreConfig\": \"asset:configs/CoreConfig.json\",", "",
                    "scenes/MainScene.json", "/fields/_coreConfig",
                    "is not set; the configuration manager never registers without it, and the game stalls"},
        RefusalCase{"MissingMainScene", "scenes/MainScene.json", "", "", "scenes/LoadingScene.json", "/fields",
                    "loads the scene \"MainScene\", but content/scenes/MainScene.json is missing; the game would stay on the loading screen"},
        RefusalCase{"ZeroWaveDuration", "configs/CoreConfig.json", "\"waveDuration\": 30", "\"waveDuration\": 0", "configs/CoreConfig.json",
                    "/fields/waveDuration", "is 0; a wave's length (and the base of its spawn intervals) must be above 0"},
        RefusalCase{"NegativeWaveDuration", "configs/CoreConfig.json", "\"waveDuration\": 30", "\"waveDuration\": -5",
                    "configs/CoreConfig.json", "/fields/waveDuration",
                    "is -5; a wave's length (and the base of its spawn intervals) must be above 0"},
        RefusalCase{"NegativePauseBetweenWaves", "configs/CoreConfig.json", "\"timeBetweenWave\": 3", "\"timeBetweenWave\": -1",
                    "configs/CoreConfig.json", "/fields/timeBetweenWave", "is -1; the pause between waves cannot be negative"},
        RefusalCase{"SpawnRingOutOfRange", "configs/CoreConfig.json", "\"spawnBotRadiusMin\": 6", "\"spawnBotRadiusMin\": -2",
                    "configs/CoreConfig.json", "/fields/spawnBotRadiusMin", "is -2; the spawn ring's inner radius cannot be negative"},
        RefusalCase{"RadiusMinimumAboveMaximum", "configs/CoreConfig.json", "\"spawnBotRadiusMin\": 6", "\"spawnBotRadiusMin\": 9",
                    "configs/CoreConfig.json", "/fields/spawnBotRadiusMin",
                    "is 9, above spawnBotRadiusMax 8; the spawn ring's inner radius cannot exceed its outer one"},
        RefusalCase{"NegativeBotCount", "resources/EnemyBalanceConfig.json", "\"RegularEnemiesNumber\":5", "\"RegularEnemiesNumber\":-3",
                    "resources/EnemyBalanceConfig.json", "/fields/Items/0/RegularEnemiesNumber", "is -3; a count of bots cannot be negative"},
        RefusalCase{"ZeroBotHealth", "resources/EnemyBalanceConfig.json", "\"BigEnemyHealth\":90,", "\"BigEnemyHealth\":0,",
                    "resources/EnemyBalanceConfig.json", "/fields/Items/0/BigEnemyHealth", "is 0; a bot's health must be above 0"},
        RefusalCase{"NegativeTowerHealth", "resources/PlayerBalanceMenuConfig.json", "\"Hp\":100.0,", "\"Hp\":-100.0,",
                    "resources/PlayerBalanceMenuConfig.json", "/fields/Items/0/Hp", "is -100; the tower's health must be above 0"},
        RefusalCase{"NegativePrice", "resources/PlayerBalanceConfig.json", "\"HpPrice\":39,", "\"HpPrice\":-10,",
                    "resources/PlayerBalanceConfig.json", "/fields/Items/1/HpPrice", "is -10; a price cannot be negative"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
