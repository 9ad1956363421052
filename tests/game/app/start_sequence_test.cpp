// The order of the main scene's start sequence, booted from the real content: settings, every manager
// registered and every system initialised, the level behind the menu when asked, AppInitialized, then
// the menu or the first round, then the screen uncovered and only then the fade colour set to black.
// The start fade is white and the frame rate 30 here, so that the sequence's own settings show.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/main_loop.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/ecs/base_system.h"
#include "framework/managers/managers_container.h"
#include "game/app/app_core.h"
#include "game/gameplay/level_data.h"
#include "tests/scenarios/boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

// Boots the main scene from patched content and records a line of text at each milestone, then
// compares the whole list with the one expected for the case. Callbacks on AppInitialized, the
// current window and OnRoundStarted add a snapshot from State(), while the frame loop adds the
// changes of the fade. Because all of them append to the same trace, its order is the order of the
// start sequence. Patches, stored values and the frame rate have to be set before Boot().
struct StartCase {
    const char* name;
    bool tutorialCompleted;
    bool levelBehindMenu;
    std::vector<std::string> trace;
};
// GoogleTest prints the parameter through this, so a failure shows the case's name instead of the
// whole trace.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartSequenceTest : public Scenarios::BootTest, public testing::WithParamInterface<StartCase> {
protected:
    // Patches add up: a second call keeps the first one's change, as the cases with the level
    // behind the menu need both. The old root is noted first because the boot call replaces
    // patchedRoot, and its folder is removed only afterwards. The error code keeps a failed
    // clean-up from throwing.
    void Patch(const std::string& from, const std::string& to) {
        const std::filesystem::path previous = patchedRoot;
        BootFromPatchedContent("scenes/MainScene.json", from, to);
        std::error_code ec;
        if (!previous.empty()) std::filesystem::remove_all(previous.parent_path(), ec);
    }

    // Any colour other than white reads as "black", and any alpha strictly between 0 and 1 as
    // "uncovering".
    std::string Fade() {
        const float alpha = Ui()->FadeAlpha();
        const std::string colour = Ui()->FadeColor() == Engine::Color::White() ? "white" : "black";
        return (alpha >= 1 ? "covered " : alpha <= 0 ? "uncovered " : "uncovering ") + colour;
    }

    /// What the start sequence has done by now.
    std::string State() {
        auto* container = Trevalo::Core::ManagersCore::ManagersContainer::Instance();
        bool managers = container != nullptr;
        // Each manager in the world must be the very instance registered under its runtime type,
        // so a second one of the same type also reads as missing. The && stops before Find when
        // there is no container.
        for (auto* m : World().FindObjectsOfType<Trevalo::Core::ManagersCore::Manager<>>())
            managers = managers && container->Find(typeid(*m)) == m;
        int systems = 0;
        for (auto* s : World().FindObjectsOfType<Trevalo::Core::ECS::BaseSystem>()) systems += s->IsInitialized() ? 1 : 0;
        const std::string window = CurrentWindowName();
        // Exactly one level counts as standing; two would read as "no level".
        return std::to_string(Loop().TargetFrameRate()) + " fps, " + (managers ? "managers registered, " : "managers missing, ") +
               std::to_string(systems) + " systems initialised, " + (LevelInstances() == 1 ? "level standing, " : "no level, ") +
               (window.empty() ? "no window" : window) + ", " + (AppCore::AppCore::AppInitialized.Value() ? "initialised" : "initialising") +
               ", " + Fade();
    }

    std::vector<std::string> trace;
};

TEST_P(StartSequenceTest, InitialisedThenTheFirstScreenThenUncoveredThenBlack) {
    const StartCase& c = GetParam();
    Patch("\"_startFadeColor\": [0, 0, 0, 1]", "\"_startFadeColor\": [1, 1, 1, 1]");
    if (c.levelBehindMenu) Patch("\"_loadLevelInMenu\": false", "\"_loadLevelInMenu\": true");
    if (c.tutorialCompleted) Store().SetInt("TutorialCompleted", 1);
    Loop().SetTargetFrameRate(30);

    std::string fade;
    // Declared after fade, which the callbacks write to, so it is destroyed before it.
    Engine::SubscriptionBag watches;  // AppInitialized outlives the test's runtime
    AppCore::AppCore::AppInitialized.Subscribe([&](bool initialised) {
        if (!initialised) return;
        trace.push_back("AppInitialized: " + State());
        fade = Fade();
        // The window and round watches are attached inside the AppInitialized callback, since Ui()
        // and Game() belong to the booted scene and the first window could already be open if this
        // waited for Boot() to return.
        Ui()->CurrentWindow().Subscribe([&](const auto& window) {
            if (window) trace.push_back("window: " + State());
        }).AddTo(watches);
        Game()->OnRoundStarted.Subscribe([&] { trace.push_back("OnRoundStarted: " + State()); }).AddTo(watches);
    }).AddTo(watches);
    ASSERT_TRUE(Boot());
    for (int frame = 0; frame < 180; ++frame) {
        Frames(1);
        // Sampled once a frame, with the fade seen at AppInitialized as the starting point. If the
        // colour turned black in the frame the alpha reached 0, "uncovered white" would be missing
        // from the trace, so the expected lists demand a later frame for it.
        if (Fade() != fade) trace.push_back("fade: " + (fade = Fade()));
    }
    // Comparing whole lists also catches extras, such as a second window or a round started behind
    // the menu.
    EXPECT_EQ(trace, c.trace);
}

// The tutorial flag decides between UIWMain without a round and UIWGameplay followed by
// OnRoundStarted. The level flag changes whether a level stands at AppInitialized; on a first run
// one stands by the time the window opens either way.
INSTANTIATE_TEST_SUITE_P(
    Players, StartSequenceTest,
    testing::Values(
        StartCase{"ReturningPlayer",
                  true,
                  false,
                  {"AppInitialized: 60 fps, managers registered, 5 systems initialised, no level, no window, initialised, covered white",
                   "window: 60 fps, managers registered, 5 systems initialised, no level, UIWMain, initialised, covered white",
                   "fade: uncovering white",
                   "fade: uncovered white",
                   "fade: uncovered black"}},
        StartCase{"ReturningPlayerWithTheLevelBehindTheMenu",
                  true,
                  true,
                  {"AppInitialized: 60 fps, managers registered, 5 systems initialised, level standing, no window, initialised, covered white",
                   "window: 60 fps, managers registered, 5 systems initialised, level standing, UIWMain, initialised, covered white",
                   "fade: uncovering white",
                   "fade: uncovered white",
                   "fade: uncovered black"}},
        StartCase{"FirstRun",
                  false,
                  false,
                  {"AppInitialized: 60 fps, managers registered, 5 systems initialised, no level, no window, initialised, covered white",
                   "window: 60 fps, managers registered, 5 systems initialised, level standing, UIWGameplay, initialised, covered white",
                   "OnRoundStarted: 60 fps, managers registered, 5 systems initialised, level standing, UIWGameplay, initialised, covered white",
                   "fade: uncovering white",
                   "fade: uncovered white",
                   "fade: uncovered black"}},
        StartCase{"FirstRunWithTheLevelBehindTheMenu",
                  false,
                  true,
                  {"AppInitialized: 60 fps, managers registered, 5 systems initialised, level standing, no window, initialised, covered white",
                   "window: 60 fps, managers registered, 5 systems initialised, level standing, UIWGameplay, initialised, covered white",
                   "OnRoundStarted: 60 fps, managers registered, 5 systems initialised, level standing, UIWGameplay, initialised, covered white",
                   "fade: uncovering white",
                   "fade: uncovered white",
                   "fade: uncovered black"}}),
    [](const testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

}  // namespace
