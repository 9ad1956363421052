// A controller alone reaches every button through the real binary's console: on the menu (with
// either tab open), its settings fold-out and statistics pop-up, the round's HUD and round menu, and
// the round-end window, d-pad presses move the focus ring to every button the screen shows, A
// presses the focused one and B backs out. The screen's buttons come from the console's UI tree; the
// ring's moves are explored as a graph until nothing new is reached.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <deque>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/storage/key_value_store.h"
#include "tests/support/console_session.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* const kDirections[] = {"up", "down", "left", "right"};

class ConsoleNavigationTest : public ::testing::Test {
protected:
    ConsoleNavigationTest() {
        // Each test runs in a process of its own, side by side: a name from the seed and the fixture's
        // address came out the same in two of them (the store then locked, or vanished mid-run).
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quorrin-navigation-" + std::to_string(rd()) + std::to_string(rd()));
        const fs::path store = dir / "data" / "player.db";
        fs::create_directories(store.parent_path());
        Engine::KeyValueStore kv(store.string());
        kv.SetInt("TutorialCompleted", 1);
        kv.SetInt("TutorialMenuCompleted", 1);
        kv.SetInt("Money", 80);
        kv.Save();
    }
    ~ConsoleNavigationTest() override {
        game.reset();
        fs::remove_all(dir);
    }
    void Start() { game = std::make_unique<Testing::ConsoleProcess>(QUORRIN_BINARY, std::vector<std::string>{"--data-dir", (dir / "data").string()}); }

    /// The answer's value; a failed command fails the test.
    std::string Ask(const std::string& command) {
        const std::string answer = game->Send(command);
        EXPECT_EQ(answer.rfind("ok", 0), 0u) << command << " -> " << answer;
        return answer.size() > 3 ? answer.substr(3) : "";
    }
    void Step(const std::string& amount) { Ask("step " + amount); }
    /// Presses and releases a controller button; the focused widget after it ("none": no ring).
    std::string Pad(const std::string& button) {
        Ask("do pad down " + button);
        Step("1");
        Ask("do pad up " + button);
        Step("1");
        return focus = Ask("get focus");
    }

    /// Every button, toggle and slider the UI shows below one of `roots`, whose centre is on screen.
    std::set<std::string> Shown(const std::vector<std::string>& roots) {
        const json tree = json::parse(Ask("tree ui"));
        std::set<std::string> out;
        std::function<void(const json&, const std::string&)> walk = [&](const json& node, const std::string& parent) {
            const std::string path = parent.empty() ? node.at("name").get<std::string>() : parent + "/" + node.at("name").get<std::string>();
            if (!node.contains("rect")) return;  // off in the hierarchy, and so is everything below
            bool selectable = false;
            for (const auto& w : node.at("widgets")) {
                const std::string name = w.get<std::string>();
                for (const char* kind : {".Button", ".Toggle", ".Slider"})
                    selectable |= name.size() > std::string(kind).size() && name.compare(name.size() - std::string(kind).size(), std::string::npos, kind) == 0;
            }
            const auto& r = node.at("rect");
            const float cx = r[0].get<float>() + r[2].get<float>() / 2, cy = r[1].get<float>() + r[3].get<float>() / 2;
            bool under = false;
            for (const std::string& root : roots) under |= path.rfind(root + "/", 0) == 0;
            if (selectable && under && cx >= 0 && cy >= 0 && cx <= 1080 && cy <= 1920) out.insert(path);
            for (const auto& c : node.value("children", json::array())) walk(c, path);
        };
        for (const auto& canvas : tree.at("canvases")) walk(canvas, "");
        return out;
    }

    /// The shortest known moves from the focused widget to the first widget `wanted` accepts; false
    /// when no known move leads to one.
    bool GoToFirst(const std::function<bool(const std::string&)>& wanted) {
        std::map<std::string, std::pair<std::string, std::string>> cameFrom;  // widget -> (previous, direction)
        std::deque<std::string> queue{focus};
        cameFrom[focus] = {"", ""};
        std::string found;
        while (!queue.empty() && found.empty()) {
            const std::string at = queue.front();
            queue.pop_front();
            if (wanted(at)) {
                found = at;
                break;
            }
            for (const auto& [direction, to] : moves[at])
                if (!cameFrom.count(to)) {
                    cameFrom[to] = {at, direction};
                    queue.push_back(to);
                }
        }
        if (found.empty()) return false;
        std::vector<std::string> path;
        for (std::string at = found; at != focus; at = cameFrom[at].first) path.push_back(cameFrom[at].second);
        for (auto it = path.rbegin(); it != path.rend(); ++it) Pad(*it);
        return focus == found;
    }
    bool GoTo(const std::string& target) {
        return GoToFirst([&target](const std::string& at) { return at == target; });
    }
    /// Moves the ring in every direction from every widget it reaches; what it reached.
    std::set<std::string> Explore() {
        moves.clear();
        if (Pad("up") == "none") return {};  // the first direction only shows the ring
        std::set<std::string> reached{focus};
        const auto unexplored = [this](const std::string& at) { return moves[at].size() < std::size(kDirections); };
        while (GoToFirst(unexplored)) {
            const std::string from = focus;
            for (const char* direction : kDirections)
                if (!moves[from].count(direction)) {
                    reached.insert(moves[from][direction] = Pad(direction));
                    break;
                }
        }
        for (const std::string& r : reached)
            if (unexplored(r)) ADD_FAILURE() << "no known way back to " << r;
        return reached;
    }
    /// Every button below `roots` is reached, and nothing else.
    void ExpectEveryButtonReached(const std::string& screen, const std::vector<std::string>& roots) {
        const std::set<std::string> shown = Shown(roots);
        EXPECT_GE(shown.size(), 1u) << screen;
        const std::set<std::string> reached = Explore();
        for (const std::string& b : shown) EXPECT_TRUE(reached.count(b)) << screen << ": never reached " << b;
        for (const std::string& r : reached) EXPECT_TRUE(shown.count(r)) << screen << ": reached " << r << ", which it does not show";
    }
    /// Moves the ring to `path` and presses A.
    void PressWithA(const std::string& path) {
        if (!GoTo(path)) Explore();  // the moves known are another screen's
        ASSERT_TRUE(GoTo(path)) << "no way to " << path;
        Pad("a");
    }

    fs::path dir;
    std::unique_ptr<Testing::ConsoleProcess> game;
    std::string focus = "none";
    std::map<std::string, std::map<std::string, std::string>> moves;
};

TEST_F(ConsoleNavigationTest, TheControllerReachesEveryButtonOfTheMenuTheRoundAndTheRoundEnd) {
    Start();
    Step("2s");
    ASSERT_EQ(Ask("get window"), "UIWMain");
    const std::vector<std::string> menu{"UI/Windows/UIWMain", "UI/WindowDependentPanels"};
    ExpectEveryButtonReached("menu", menu);
    EXPECT_EQ(Ask("get focus").rfind("UI/", 0), 0u);

    for (const char* tab : {"AttackTabBtn", "DefenceTabBtn"}) {
        PressWithA(std::string("UI/Windows/UIWMain/SafeArea/TabButtons/") + tab);
        Step("1s");
        ExpectEveryButtonReached(std::string("menu with ") + tab, menu);
    }

    PressWithA("UI/WindowDependentPanels/UIPSettings/SafeArea/SettingsBtn");
    Step("10");
    ASSERT_TRUE(Shown(menu).count("UI/WindowDependentPanels/UIPSettings/SafeArea/Opened/SoundBtn"));
    ExpectEveryButtonReached("settings", menu);
    Pad("b");
    EXPECT_FALSE(Shown(menu).count("UI/WindowDependentPanels/UIPSettings/SafeArea/Opened/SoundBtn")) << "B left the settings open";

    PressWithA("UI/Windows/UIWMain/SafeArea/StatsButton");
    Step("10");
    ExpectEveryButtonReached("statistics", {"UI/PopUpPanels/UIPStatistics"});
    Pad("b");
    Step("10");
    EXPECT_TRUE(Shown({"UI/PopUpPanels/UIPStatistics"}).empty()) << "B left the statistics open";

    PressWithA("UI/Windows/UIWMain/SafeArea/PlayButton");
    Step("3s");
    ASSERT_EQ(Ask("get window"), "UIWGameplay");
    const std::vector<std::string> hud{"UI/Windows/UIWGameplay", "UI/WindowDependentPanels"};
    ExpectEveryButtonReached("HUD", hud);

    Pad("start");
    Step("10");
    ExpectEveryButtonReached("round menu", {"UI/PopUpPanels/UIPPausePanel"});
    Pad("b");
    Step("10");
    EXPECT_TRUE(Shown({"UI/PopUpPanels/UIPPausePanel"}).empty()) << "B left the round menu open";
    EXPECT_EQ(Ask("get round.active"), "true");

    // The developer key wins the round at once.
    Ask("key down space");
    Step("1");
    Ask("key up space");
    Step("3s");
    ASSERT_EQ(Ask("get window"), "UIWRoundEnd");
    ExpectEveryButtonReached("round end", {"UI/Windows/UIWRoundEnd", "UI/WindowDependentPanels"});
    PressWithA("UI/Windows/UIWRoundEnd/SafeArea/ContinueButton");
    Step("3s");
    EXPECT_EQ(Ask("get window"), "UIWMain");
    Ask("quit");
    EXPECT_EQ(game->Wait(), 0);
}

// The volumes set with the controller on the settings' sliders are there after a restart; a window
// that loses the focus stops the round's time, and getting it back restores the speed.
TEST_F(ConsoleNavigationTest, VolumesSetWithTheControllerPersistAndLosingTheFocusPausesTheRound) {
    Start();
    Step("2s");
    Explore();
    PressWithA("UI/WindowDependentPanels/UIPSettings/SafeArea/SettingsBtn");
    Step("10");
    Explore();
    ASSERT_TRUE(GoTo("UI/WindowDependentPanels/UIPSettings/SafeArea/Opened/Volumes/Music/Slider"));
    Pad("left");
    Pad("left");
    ASSERT_TRUE(GoTo("UI/WindowDependentPanels/UIPSettings/SafeArea/Opened/Volumes/Effects/Slider"));
    for (int i = 0; i < 7; ++i) Pad("left");
    EXPECT_EQ(Ask("get data.MusicVolume"), "0.8");
    EXPECT_EQ(Ask("get data.EffectsVolume"), "0.3");
    Pad("b");

    PressWithA("UI/Windows/UIWMain/SafeArea/PlayButton");
    Step("3s");
    ASSERT_EQ(Ask("get window"), "UIWGameplay");
    Pad("rb");
    EXPECT_EQ(Ask("get time.scale"), "1.5");
    Ask("do window.focus false");
    Step("1");
    EXPECT_EQ(Ask("get time.scale"), "0");
    const std::string waveTimer = Ask("get wave.timer");
    Step("2s");
    EXPECT_EQ(Ask("get wave.timer"), waveTimer) << "the wave went on without the focus";
    Ask("do window.focus true");
    Step("1");
    EXPECT_EQ(Ask("get time.scale"), "1.5");
    Ask("quit");
    ASSERT_EQ(game->Wait(), 0);

    Start();
    Step("2s");
    EXPECT_EQ(Ask("get data.MusicVolume"), "0.8");
    EXPECT_EQ(Ask("get data.EffectsVolume"), "0.3");
    EXPECT_EQ(Ask("get data.SoundEnabled"), "true");
    Ask("quit");
    EXPECT_EQ(game->Wait(), 0);
}

}  // namespace
