// The order of a round's effects across the interfaces through which MGame reaches the folders above
// gameplay (its windows, its vibration): each installed implementation is wrapped by a recorder that
// notes what the round looks like at the moment it is called, then does the real work.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/reactive/subscription_bag.h"
#include "game/config/app_parameters.h"
#include "game/config/installed.h"
#include "game/gameplay/round_feedback.h"
#include "game/gameplay/round_screens.h"
#include "tests/game/gameplay/world_fixture.h"

namespace {

using namespace Tests::Game;
using AppManagers::RoundFeedback;
using AppManagers::RoundScreens;

/// Puts `replacement` in the slot of I for the scope; the registered implementation comes back after.
template <class I>
class ScopedInstall {
public:
    // The installed implementation is read in the initializer, before the body replaces it.
    // `replacement` is not owned and must outlive the scope.
    explicit ScopedInstall(I& replacement) : _previous(&Installed<I>::Get()) { Installed<I>::Install(replacement); }
    ~ScopedInstall() { Installed<I>::Install(*_previous); }
    I& Previous() const { return *_previous; }

private:
    I* _previous;
};

using Note = std::function<void(const std::string&)>;

// Notes first and forwards second, so a note shows the round before the window opens. The real
// screens are held by reference; looking them up in the slot at call time would find this recorder
// and recurse without end.
class RecordingScreens final : public RoundScreens {
public:
    RecordingScreens(RoundScreens& real, Note note) : _real(real), _note(std::move(note)) {}
    Engine::Task<> OpenGameplayWindow() override {
        _note("gameplay window");
        return _real.OpenGameplayWindow();
    }
    Engine::Task<> OpenRoundEndWindow(bool victory) override {
        _note(victory ? "round-end window (win)" : "round-end window (loss)");
        return _real.OpenRoundEndWindow(victory);
    }

private:
    RoundScreens& _real;
    Note _note;
};

class RecordingFeedback final : public RoundFeedback {
public:
    RecordingFeedback(RoundFeedback& real, Note note) : _real(real), _note(std::move(note)) {}
    void PlayRoundEnd(bool victory) override {
        _note(victory ? "win vibration" : "lose vibration");
        _real.PlayRoundEnd(victory);
    }

private:
    RoundFeedback& _real;
    Note _note;
};

// Turns a round into a list of text lines, one for each event or wrapped call, in the order in
// which they happen. Since a line also holds the state of the round at that moment, comparing
// `trace` with an expected list checks both the order of the effects and what had already changed
// when each came.
class RoundOrderTest : public WorldTest {
protected:
    void SetUp() override {
        AddLevelTemplate("Arena1");
        PlaceManagers();
        ui->FadeOut(0);  // the UI manager starts covered; the launch's own fade shows from here on
        Frames(1);
        // The bag is declared after `trace` and so is destroyed before it, which ends the
        // subscriptions while the list they write to still exists.
        world->LevelReloading.Subscribe([this] { Note("level reloading"); }).AddTo(_subscriptions);
        game->OnRoundStarted.Subscribe([this] { Note("OnRoundStarted"); }).AddTo(_subscriptions);
        game->OnRoundFinished.Subscribe([this](bool victory) {
            Note(victory ? "OnRoundFinished (win)" : "OnRoundFinished (loss)");
        }).AddTo(_subscriptions);
    }

    /// `what`, then the state of the round as each effect's neighbours leave it.
    void Note(const std::string& what) {
        // Only the round's binding listens to the win condition (the level also listens to the lose one).
        const bool armed = game->WinConditionReached.SubscriberCount() > 0;
        std::string state = what + ": ";
        state += game->RoundIsActive ? "active" : "inactive";
        state += armed ? ", armed" : ", disarmed";
        // "Level in play" means no more than that the flag is false, which is also the case before
        // a first level has been loaded.
        state += world->LevelLoaded.Value() ? ", level loaded" : ", level in play";
        state += mainCamera->GetSceneObject().ActiveSelf() ? ", gameplay view" : ", idle view";
        // A screen that is partly faded counts as clear; only full cover is reported as faded.
        state += ui->FadeAlpha() == 1.0f ? ", faded" : ", clear";
        state += ", level index " + std::to_string(data->Level.Value());
        // Matches the win and the lose vibration by their ending, so another note ending in this
        // word would restart the clock.
        if (what.ends_with("vibration")) _vibratedAt = Engine::Time::GameTime();
        // The vibration's own line measures zero and reads "at once". Launch lines carry no such
        // suffix, because the time is still -1.
        if (_vibratedAt >= 0) state += Engine::Time::GameTime() - _vibratedAt >= 0.5 ? ", 0.5 s later" : ", at once";
        trace.push_back(state);
    }

    std::vector<std::string> trace;
    // The order of these members matters. The recorders take the real implementations from the
    // slots before the two installs below replace them, and on destruction the slots are restored
    // before the recorders go. SetUp runs after all of this, so the managers are placed with the
    // recorders already installed.
    RecordingScreens screens{Installed<RoundScreens>::Get(), [this](const std::string& w) { Note(w); }};
    RecordingFeedback feedback{Installed<RoundFeedback>::Get(), [this](const std::string& w) { Note(w); }};
    ScopedInstall<RoundScreens> installScreens{screens};
    ScopedInstall<RoundFeedback> installFeedback{feedback};

private:
    Engine::SubscriptionBag _subscriptions;
    double _vibratedAt = -1;  ///< game time of the round-end vibration, once it played
};

struct LaunchCase {
    const char* name;
    bool levelBehindMenu;
    std::vector<std::string> trace;
};
// GoogleTest finds this overload by the argument's namespace and prints the case's name in its
// messages instead of the raw bytes.
void PrintTo(const LaunchCase& c, std::ostream* os) { *os << c.name; }

class RoundLaunchOrderTest : public RoundOrderTest, public testing::WithParamInterface<LaunchCase> {};

TEST_P(RoundLaunchOrderTest, TheWindowOpensInTheGameplayViewThenTheConditionsAreArmedThenTheStartIsAnnounced) {
    const LaunchCase& c = GetParam();
    // Loaded before the trace is cleared, so this reload does not appear among the launch's lines.
    if (c.levelBehindMenu) LoadLevel();
    world->PlayerIdleView(true);
    Frames(1);
    AppCore::AppParameters::LoadLevelInMenu = c.levelBehindMenu;
    trace.clear();
    Engine::Task<> launch = game->LaunchRound();
    // Long enough for the fade to black that comes before the level is loaded.
    Seconds(0.6f);
    ASSERT_TRUE(launch.IsSucceeded());
    // Adds the state after the launch as a last line. It is the one line that reads "active",
    // since OnRoundStarted is raised before the round becomes active.
    Note("launched");
    EXPECT_EQ(trace, c.trace);
}

// Without a standing level the screen is faded through the start and a reload comes first. With
// one behind the menu there is neither a reload nor a fade, and the remaining steps keep their
// order.
INSTANTIATE_TEST_SUITE_P(
    Placements, RoundLaunchOrderTest,
    testing::Values(
        LaunchCase{"LevelLoadedByTheLaunch",
                   false,
                   {"level reloading: inactive, disarmed, level in play, idle view, faded, level index 0",
                    "gameplay window: inactive, disarmed, level loaded, gameplay view, faded, level index 0",
                    "OnRoundStarted: inactive, armed, level loaded, gameplay view, faded, level index 0",
                    "launched: active, armed, level in play, gameplay view, clear, level index 0"}},
        LaunchCase{"LevelBehindTheMenu",
                   true,
                   {"gameplay window: inactive, disarmed, level loaded, gameplay view, clear, level index 0",
                    "OnRoundStarted: inactive, armed, level loaded, gameplay view, clear, level index 0",
                    "launched: active, armed, level in play, gameplay view, clear, level index 0"}}),
    [](const testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.name); });

struct EndCase {
    const char* name;
    Engine::Key key;
    std::vector<std::string> trace;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RoundEndOrderTest : public RoundOrderTest, public testing::WithParamInterface<EndCase> {};

TEST_P(RoundEndOrderTest, DisarmedThenVibrationThenPauseThenResultThenLevelThenWindow) {
    const EndCase& c = GetParam();
    StartRound();
    // Set once the round runs, so that a raised index (5) can be told from a kept one (4).
    data->Level = 4;
    // Drops the lines that the launch has written.
    trace.clear();
    Engine::Input::InjectKey(c.key, true);
    Frames(1);
    Engine::Input::InjectKey(c.key, false);
    // Outlasts the 0.5 s pause, so the result and the window are in the trace as well.
    Seconds(1);
    EXPECT_EQ(trace, c.trace);
}

// On a win the index is still 4 when the result is announced and 5 when the window opens, so it is
// raised between the two. On a loss it stays 4 throughout.
INSTANTIATE_TEST_SUITE_P(
    Results, RoundEndOrderTest,
    testing::Values(
        EndCase{"Win",
                Engine::Key::Space,
                {"win vibration: inactive, disarmed, level in play, gameplay view, clear, level index 4, at once",
                 "OnRoundFinished (win): inactive, disarmed, level in play, gameplay view, clear, level index 4, 0.5 s later",
                 "round-end window (win): inactive, disarmed, level in play, gameplay view, clear, level index 5, 0.5 s later"}},
        EndCase{"Loss",
                Engine::Key::Return,
                {"lose vibration: inactive, disarmed, level in play, gameplay view, clear, level index 4, at once",
                 "OnRoundFinished (loss): inactive, disarmed, level in play, gameplay view, clear, level index 4, 0.5 s later",
                 "round-end window (loss): inactive, disarmed, level in play, gameplay view, clear, level index 4, 0.5 s later"}}),
    [](const testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

}  // namespace
