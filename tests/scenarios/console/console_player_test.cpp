// The console doing what a player does, through the real binary: typing into the balance editor,
// presses that something would stop, the screen a headless run is given, and the game's values.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/key_value_store.h"
#include "tests/support/console_session.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ConsolePlayer : public ::testing::Test {
protected:
    /// A player who finished both tutorials: the game opens on the main menu.
    void Returning() {
        const fs::path store = session.Folder() / "data" / "quorrin" / "player.db";
        fs::create_directories(store.parent_path());
        Engine::KeyValueStore kv(store.string());
        kv.SetInt("TutorialCompleted", 1);
        kv.SetInt("TutorialMenuCompleted", 1);
        ASSERT_TRUE(kv.Save());
    }
    Testing::ConsoleRun Play(const std::string& script, const std::vector<std::string>& extra = {}) { return session.Play(script, extra); }

    Testing::ConsoleSession session{QUORRIN_BINARY};
};

// The node at a '/' path in a `tree ui` answer ("ok {...}"), or null.
const json* Node(const json& tree, const std::string& path) {
    std::stringstream parts(path);
    std::string part;
    const json* at = nullptr;
    const json* level = &tree.at("canvases");
    while (std::getline(parts, part, '/')) {
        at = nullptr;
        for (const auto& n : *level)
            if (n.at("name") == part && (!at || (n.at("active") == true && at->at("active") == false))) at = &n;
        if (!at) return nullptr;
        level = &at->at("children");
    }
    return at;
}

json Tree(const std::string& answer) {
    EXPECT_EQ(answer.rfind("ok {", 0), 0u) << answer.substr(0, 200);
    return json::parse(answer.size() > 3 ? answer.substr(3) : "{}");
}

constexpr const char* kBalance = "UI/WindowDependentPanels/UIPDevButton/BalancePanel";

TEST_F(ConsolePlayer, TypeEditsABalanceEditorValueThroughItsInputField) {
    Returning();
    const std::string row = std::string(kBalance) + "/EnemyTab/Rows/BalanceRow";
    const Testing::ConsoleRun run = Play(
        "step 2s\n"
        "get window\n"
        "type 250\n"
        "click UI/WindowDependentPanels/UIPDevButton/BalanceButton\n"
        "step 1\n"
        "click " + row + "/Input\n"
        "type 25x0\n"
        "key down return\n"
        "step 1\n"
        "key up return\n"
        "tree ui\n"
        "quit\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 12u);
    EXPECT_EQ(run.answers[1], "ok UIWMain");
    EXPECT_EQ(run.answers[2], "error: no input field is being edited ('click PATH' on one starts an edit)");
    EXPECT_EQ(run.answers[3], "ok");
    EXPECT_EQ(run.answers[5], "ok");
    EXPECT_EQ(run.answers[6], "ok 250");  // a number field drops the letter
    const json tree = Tree(run.answers[10]);
    const json* name = Node(tree, row + "/Name");
    ASSERT_TRUE(name) << "no first row";
    EXPECT_EQ(name->at("text"), "RegularEnemyHealth: 250");
    // The enemy row empties its field once the value is written.
    EXPECT_EQ(Node(tree, row + "/Input/Text")->at("text"), "");
}

TEST_F(ConsolePlayer, APressDuringTheStartFadeOrBehindTheRoundMenuIsRefusedNamingWhatCoversIt) {
    Returning();
    const std::string play = "UI/Windows/UIWMain/SafeArea/PlayButton";
    const std::string pause = "UI/Windows/UIWGameplay/SafeArea/TopBar/PauseBtn";
    const Testing::ConsoleRun run = Play(
        "step 20\n"
        "click " + play + "\n"
        "step 20\n"
        "get window\n"
        "click " + play + "\n"
        "get window\n"
        "step 1s\n"
        "click " + play + "\n"
        "step 3s\n"
        "get window\n"
        "click " + pause + "\n"
        "step 1s\n"
        "click " + pause + "\n"
        "click UI/PopUpPanels/UIPPausePanel/SafeArea/Card/CancelBtn\n"
        "step 1s\n"
        "click " + pause + "\n"
        "quit\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 17u);
    // First the loading screen still covers everything, then the menu is open while the start fade
    // covers it; each is named.
    EXPECT_EQ(run.answers[1], "error: '" + play + "' cannot be pressed: its centre (540, 150) is covered by 'LoadingScreen/Background' (Engine.UI.Image)");
    EXPECT_EQ(run.answers[3], "ok UIWMain");
    EXPECT_EQ(run.answers[4], "error: '" + play + "' cannot be pressed: its centre (540, 150) is covered by 'UI/FadeImage' (Engine.UI.CanvasGroup, Engine.UI.Image)");
    EXPECT_EQ(run.answers[5], "ok UIWMain");
    // Once uncovered the same press starts the round.
    EXPECT_EQ(run.answers[7], "ok");
    EXPECT_EQ(run.answers[9], "ok UIWGameplay");
    // The round menu (the pause panel) opens over the round; its backdrop takes presses meant for the
    // window below until it closes.
    EXPECT_EQ(run.answers[10], "ok");
    EXPECT_EQ(run.answers[12].rfind("error: '" + pause + "' cannot be pressed: its centre (", 0), 0u) << run.answers[12];
    EXPECT_NE(run.answers[12].find("is covered by 'UI/PopUpPanels/UIPPausePanel/Shade' (Engine.UI.Image)"), std::string::npos) << run.answers[12];
    EXPECT_EQ(run.answers[13], "ok");
    EXPECT_EQ(run.answers[15], "ok");
}

TEST_F(ConsolePlayer, AHeadlessRunHasTheScreenAndSafeAreaItWasGivenAndTheLayoutFollows) {
    Returning();
    struct Case {
        std::vector<std::string> options;
        const char* screen;
        json safeArea;  // the menu's safe-area object, in screen pixels
    };
    const Case cases[] = {
        {{}, "ok 1080x1920", {0, 0, 1080, 1920}},
        {{"--window", "540x960"}, "ok 540x960", {0, 0, 540, 960}},
        {{"--window", "1080x2340", "--safe-area", "0,80,1080,2180"}, "ok 1080x2340", {0, 80, 1080, 2180}},
        {{"--safe-area", "0,100,1080,1720"}, "ok 1080x1920", {0, 100, 1080, 1720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const Testing::ConsoleRun run = Play("step 2s\nget screen\ntree ui\nquit\n", c.options);
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.answers.size(), 4u);
        EXPECT_EQ(run.answers[1], c.screen);
        const json tree = Tree(run.answers[2]);
        const json* safe = Node(tree, "UI/Windows/UIWMain/SafeArea");
        ASSERT_TRUE(safe);
        // Layout works in floats; a hundredth of a pixel is what a canvas scale leaves.
        ASSERT_EQ(safe->at("rect").size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(safe->at("rect")[i].get<double>(), c.safeArea[i].get<double>(), 0.01) << i;
        // The play button stays inside the safe area.
        const json& button = Node(tree, "UI/Windows/UIWMain/SafeArea/PlayButton")->at("rect");
        EXPECT_GE(button[1].get<double>(), c.safeArea[1].get<double>());
        EXPECT_LE(button[1].get<double>() + button[3].get<double>(), c.safeArea[1].get<double>() + c.safeArea[3].get<double>());
    }
    const Testing::ConsoleRun bad = Play("quit\n", {"--safe-area", "0,80"});
    EXPECT_EQ(bad.exitCode, 2);
}

TEST_F(ConsolePlayer, TheGameValuesCountBotsAndBulletsAndNameTheTutorialStepAndColourScheme) {
    // A first start: straight into the tutorial round, which waits for two kills at step 0.
    // Bullets fly for a few frames each, so they are sampled every five frames for five seconds.
    std::string script = "get bots\nstep 2s\nget tutorial.step\nget colorscheme\nstep 5s\nget bots\n";
    for (int i = 0; i < 60; ++i) script += "step 5\nget bullets\n";
    script += "help\nstep 20s\nget kills\nget tutorial.step\nquit\n";
    const Testing::ConsoleRun run = Play(script, {"--seed", "3"});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 6u + 120u + 5u);
    EXPECT_EQ(run.answers[0], "error: MWorld is not registered yet");
    EXPECT_EQ(run.answers[2], "ok 0");
    EXPECT_EQ(run.answers[3].rfind("ok ColorScheme", 0), 0u) << run.answers[3];
    ASSERT_EQ(run.answers[5].rfind("ok ", 0), 0u) << run.answers[5];
    EXPECT_GT(std::stoi(run.answers[5].substr(3)), 0) << "the first wave's bots are out by then";
    int most = 0;
    for (std::size_t i = 7; i < 6 + 120; i += 2) {
        ASSERT_EQ(run.answers[i].rfind("ok ", 0), 0u) << run.answers[i];
        most = std::max(most, std::stoi(run.answers[i].substr(3)));
    }
    EXPECT_GT(most, 0) << "the tower shoots at the bots";
    const std::string& help = run.answers[126];
    for (const char* listed : {"type", "bots", "bullets", "colorscheme", "tutorial.step", "data.Gems", "time.scale"})
        EXPECT_NE(help.find(listed), std::string::npos) << listed << " in " << help;
    // Two kills complete the first step; the step counter moves on.
    EXPECT_GE(std::stoi(run.answers[128].substr(3)), 2) << run.answers[128];
    EXPECT_GE(std::stoi(run.answers[129].substr(3)), 1) << run.answers[129];
}

}  // namespace
