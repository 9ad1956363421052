// The vibration manager and its facade through the recording haptics backend: the missing
// configuration, the stored switch, haptic kinds against timed vibrations, the guard between default
// pulses, custom vibrations, missing entries, and the button clicks the UI manager binds.
#include <gtest/gtest.h>

#include "engine/haptics/haptics_service.h"
#include "engine/haptics/recording_haptics_backend.h"
#include "framework/managers/managers.h"
#include "game/presentation/mvibrations.h"
#include "game/presentation/vibrations.h"
#include "tests/game/presentation/presentation_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using Configs::VibrationsTypes;
using Engine::HapticKind;
using Engine::HapticRequest;
using Trevalo::Core::ManagersCore::Managers;

class MVibrationsTest : public Tests::Presentation::PresentationTest {
protected:
    // Both entries have the custom flag off and zero for milliseconds and amplitude. A timed
    // vibration of 10 ms from them can therefore come only from the manager's default pulse.
    // RoundLose has no entry until a test adds one.
    MVibrationsTest() {
        config->Vibrations[VibrationsTypes::UIButtonClick] = {HapticKind::Selection, false, 0, 0};
        config->Vibrations[VibrationsTypes::RoundWin] = {HapticKind::Success, false, 0, 0};
    }
    AppManagers::MVibrations* Place(bool supportsHaptics, bool withConfig = true, bool enableLog = false) {
        Haptics().SetSupportsHaptics(supportsHaptics);
        Data();
        UI();
        Engine::SceneObject* o = Inactive("MVibrations");
        auto* m = o->AddComponent<AppManagers::MVibrations>();
        using Tests::Presentation::SetField;
        // Set while the object is inactive, as the manager checks its configuration when it is
        // enabled.
        if (withConfig) SetField(*m, "_vibrationsConfig", Engine::Handle<Configs::VibrationsConfig>(config.get()));
        SetField(*m, "_enableLog", enableLog);
        o->SetActive(true);
        Frames(1);
        return m;
    }
    Engine::RecordingHapticsBackend& Haptics() { return *runtime.Service<Engine::HapticsService>().Recording(); }
    const std::vector<HapticRequest>& Requests() { return Haptics().Requests(); }
    /// Steps one frame of `seconds` (game time moves by as much).
    void Step(float seconds) { Loop().StepFrames(1, seconds); }

    std::unique_ptr<Configs::VibrationsConfig> config = std::make_unique<Configs::VibrationsConfig>();
};

TEST_F(MVibrationsTest, AMissingConfigurationIsLoggedWithThePrefixAndTheManagerNeverRegisters) {
    Place(false, /*withConfig=*/false);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"<b>[MVibrations]:</b> VibrationsConfig is not stated",
                                                  "<b>[MVibrations]:</b> Couldn't initialize due to errors"}));
    EXPECT_EQ(Managers::Resolve<AppManagers::MVibrations>(), nullptr);
    // With no manager registered, the facade logs its own message, under another prefix than the
    // manager's, and must send nothing to the device.
    AppManagers::Vibrations::PlayVibration(VibrationsTypes::RoundWin);
    EXPECT_EQ(Logged().Count("[MVibration]: Action failed. Vibration Manager is not initialized yet."), 1);
    EXPECT_TRUE(Requests().empty());
}

// What one RoundWin plays on each kind of device, with the default and with a custom entry.
TEST_F(MVibrationsTest, HapticDevicesPlayTheKindOthersVibrateByTheEntry) {
    // Haptic devices play the entry's kind whether the custom flag is set or not. The others
    // ignore the kind: with the flag off they get the default 10 ms at amplitude 10, with it on
    // the entry's own 120 and 200.
    const struct {
        bool supportsHaptics, useCustom;
        HapticRequest::Type type;
        HapticKind kind;
        int milliseconds, amplitude;
    } cases[] = {
        {true, false, HapticRequest::Type::Haptic, HapticKind::Success, 0, 0},
        {true, true, HapticRequest::Type::Haptic, HapticKind::Success, 0, 0},
        {false, false, HapticRequest::Type::Vibrate, HapticKind::None, 10, 10},
        {false, true, HapticRequest::Type::Vibrate, HapticKind::None, 120, 200},
    };
    AppManagers::MVibrations* m = Place(false);
    ASSERT_EQ(Managers::Resolve<AppManagers::MVibrations>(), m);
    for (const auto& c : cases) {
        Haptics().Clear();
        // Changed after the manager was placed without haptics, so the rows hold only if support
        // is looked up at each play.
        Haptics().SetSupportsHaptics(c.supportsHaptics);
        // The entry carries 120 and 200 in all rows, so row three also shows that these are
        // ignored while the custom flag is off.
        config->Vibrations[VibrationsTypes::RoundWin] = {HapticKind::Success, c.useCustom, 120, 200};
        // Moves time past the guard, or the default pulse of one row could be held back by the
        // vibration of the row before.
        Step(0.1f);
        AppManagers::Vibrations::PlayVibration(VibrationsTypes::RoundWin);
        ASSERT_EQ(Requests().size(), 1u) << c.supportsHaptics << c.useCustom;
        const HapticRequest& r = Requests()[0];
        EXPECT_EQ(r.type, c.type);
        // Just the fields that matter for the request's type are compared; the zeros in the haptic
        // rows of the table are fillers and are not checked.
        if (c.type == HapticRequest::Type::Haptic) {
            EXPECT_EQ(r.kind, c.kind);
            EXPECT_TRUE(r.played);
        } else {
            EXPECT_EQ(r.milliseconds, c.milliseconds);
            EXPECT_EQ(r.amplitude, c.amplitude);
        }
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(MVibrationsTest, DefaultPulsesCloserThanTheGuardPlayOnceAndCustomOnesAlwaysPlayAndRestartIt) {
    // The custom flag is on here, which makes RoundLose the kind that passes the guard, next to
    // RoundWin with its default pulse.
    config->Vibrations[VibrationsTypes::RoundLose] = {HapticKind::Failure, true, 40, 90};
    AppManagers::MVibrations* m = Place(false);
    auto vibrations = [&] { return Requests().size(); };

    m->PlayVibration(VibrationsTypes::RoundWin);
    Step(0.005f);
    m->PlayVibration(VibrationsTypes::RoundWin);  // 5 ms later: held back
    EXPECT_EQ(vibrations(), 1u);
    Step(0.01f);
    m->PlayVibration(VibrationsTypes::RoundWin);  // 15 ms after the first pulse
    EXPECT_EQ(vibrations(), 2u);

    // A custom vibration plays whatever the guard says, and a default pulse right after it waits.
    m->PlayVibration(VibrationsTypes::RoundLose);
    // Two custom calls with no time between them both play, which takes the count from 2 to 4; a
    // default pulse would have been held back.
    m->PlayVibration(VibrationsTypes::RoundLose);
    EXPECT_EQ(vibrations(), 4u);
    Step(0.005f);
    // 5 ms after the custom pair a default pulse is still held back, and 10 ms later, at 15 ms, it
    // plays.
    m->PlayVibration(VibrationsTypes::RoundWin);
    EXPECT_EQ(vibrations(), 4u);
    Step(0.01f);
    m->PlayVibration(VibrationsTypes::RoundWin);
    EXPECT_EQ(vibrations(), 5u);
    // Requests 0 and 1 are the first default pulses, 2 and 3 the custom pair and 4 the last
    // default one. Calls held back leave no request, so the indexes do not shift.
    EXPECT_EQ(Requests()[2].milliseconds, 40);
    EXPECT_EQ(Requests()[4].milliseconds, 10);
}

TEST_F(MVibrationsTest, TheStoredSwitchSilencesEverythingIncludingTheLog) {
    // Stored before Place, so the manager starts switched off without any change of the setting.
    Store().SetInt("VibrationEnabled", 0);
    AppManagers::MVibrations* m = Place(true, true, /*enableLog=*/true);
    EXPECT_FALSE(m->VibrationsEnabled.Value());
    m->PlayVibration(VibrationsTypes::RoundWin);
    m->PlayVibration(VibrationsTypes::RoundLose);  // no entry: not even that is reported
    EXPECT_TRUE(Requests().empty());
    // Logging was asked for and RoundLose has no entry, yet the log is empty. The switch therefore
    // has to be tested before the entry is looked up and before anything is written.
    EXPECT_TRUE(Logged().Entries().empty());

    // Takes effect at once, with no frame stepped. The single info line below also shows that the
    // silent calls were not logged late.
    Data()->VibrationEnabled = true;
    EXPECT_TRUE(m->VibrationsEnabled.Value());
    m->PlayVibration(VibrationsTypes::RoundWin);
    EXPECT_EQ(Requests().size(), 1u);
    EXPECT_EQ(Logged().Texts(Engine::LogLevel::Info), (std::vector<std::string>{"<b>[MVibrations]:</b> Played RoundWin vibration"}));
}

TEST_F(MVibrationsTest, AMissingEntryIsLoggedAndPlaysNothing) {
    AppManagers::MVibrations* m = Place(false);
    // The configuration itself is present, so the manager runs and reports just this entry, naming
    // its type.
    m->PlayVibration(VibrationsTypes::RoundLose);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"<b>[MVibrations]:</b> RoundLose vibration is missing"}));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(MVibrationsTest, PlayedVibrationsAreLoggedOnlyWhenAskedOnEitherKindOfDevice) {
    // Each of the four combinations gets a cleared log and a manager of its own, so the count is
    // exactly 1 or 0. The manager is destroyed at the end of the pass to make room for the next.
    for (bool haptics : {true, false}) {
        for (bool enableLog : {true, false}) {
            Logged().Clear();
            AppManagers::MVibrations* m = Place(haptics, true, enableLog);
            // 0.1 s is well beyond the 15 ms at which the guard lets a second default pulse
            // through.
            Step(0.1f);
            m->PlayVibration(VibrationsTypes::UIButtonClick);
            EXPECT_EQ(Logged().Count("<b>[MVibrations]:</b> Played UIButtonClick vibration"), enableLog ? 1 : 0) << haptics;
            World().DestroyImmediate(&m->GetSceneObject());
        }
    }
}

TEST_F(MVibrationsTest, ButtonClicksVibrateOnlyForTheButtonsTheUIManagerBinds) {
    // The windows come before Place, which calls UI(): a button is bound or not depending on how
    // its window and the UI manager are ordered.
    AddWindowsWithButtons();
    Place(true);
    Frames(3);
    OpenAndClick<Tests::Presentation::EarlyWindow>();
    EXPECT_TRUE(Requests().empty());
    OpenAndClick<Tests::Presentation::LaterWindow>();
    ASSERT_EQ(Requests().size(), 1u);
    // Selection belongs to the UIButtonClick entry, while RoundWin has Success, so the kind tells
    // which entry the click used.
    EXPECT_EQ(Requests()[0].kind, HapticKind::Selection);
}

}  // namespace
