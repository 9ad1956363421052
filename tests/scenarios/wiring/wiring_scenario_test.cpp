// The managers and tools the main scene and the UI configuration wire into the running game: what
// starts, which clicks sound and vibrate, what a finished round counts and a level load repaints.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/asset_database.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/recording_audio_backend.h"
#include "engine/core/build.h"
#include "engine/core/type_name.h"
#include "engine/haptics/haptics_service.h"
#include "engine/haptics/recording_haptics_backend.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "framework/managers/managers.h"
#include "game/gameplay/dynamic_difficulty.h"
#include "game/gameplay/level_data.h"
#include "game/presentation/c_color_scheme_picture_color.h"
#include "game/presentation/color_scheme.h"
#include "game/presentation/mcolor_schemes.h"
#include "game/presentation/msound.h"
#include "game/presentation/mvibrations.h"
#include "game/presentation/sounds_config.h"
#include "game/screens/uip_dev_button.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_main.h"
#include "game/screens/uiw_round_end.h"
#include "tests/scenarios/boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using Scenarios::BootTest;
using Trevalo::Core::ManagersCore::Managers;

class WiringTest : public BootTest {
protected:
    /// Boots a returning player (tutorials done) up to the main menu.
    void BootToMenu() {
        Store().SetInt("TutorialCompleted", 1);
        Store().SetInt("TutorialMenuCompleted", 1);
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
        Frames(2);
    }
    template <class E>
    Engine::SceneObject& In(const std::string& path) {
        E* entity = Ui()->ResolveUIEntity<E>();
        if (!entity) throw Engine::NullReferenceError(Engine::TypeName::Short<E>() + " is not registered");
        Engine::Transform* t = entity->GetTransform().Find(path);
        if (!t) throw Engine::KeyNotFoundError(path);
        return t->GetSceneObject();
    }
    /// Plays a round from the menu and ends it with the developer key (Space wins, Return loses).
    void PlayRound(Engine::Key end) {
        Game()->LaunchRound().Forget();
        ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
        Frames(2);
        Press(end);
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    }
    Engine::RecordingAudioBackend& Audio() { return *runtime.Service<Engine::AudioService>().Recording(); }
    Engine::RecordingHapticsBackend& Haptics() { return *runtime.Service<Engine::HapticsService>().Recording(); }
    /// One-shots of `clip` recorded since the last clear.
    int OneShotsOf(const std::string& clip) {
        const auto plays = Audio().EventsOf(Engine::AudioEventKind::Play);
        return static_cast<int>(std::count_if(plays.begin(), plays.end(), [&](const Engine::AudioEvent& e) { return e.oneShot && e.clip == clip; }));
    }
    static const Configs::ColorScheme& Scheme(const std::string& file) {
        return Engine::AssetDatabase::Current().Load<Configs::ColorScheme>("colour_schemes/" + file);
    }
    /// Every material the scheme colours carries the scheme's colour, and the arena draws with at
    /// least one of them.
    void ExpectArenaIn(const Configs::ColorScheme& scheme, const char* name) {
        for (const Configs::MaterialColor& entry : scheme.SchemeColors) {
            ASSERT_NE(entry.TargetMaterial.Get(), nullptr) << name;
            EXPECT_EQ(entry.TargetMaterial->GetColor(), entry.ShemeColor.Value()) << name << ": " << entry.MaterialName;
        }
        Core::LevelData* level = WorldManager()->CurrentLevel.Value().Get();
        ASSERT_NE(level, nullptr);
        int schemed = 0;
        for (Engine::MeshRenderer* r : level->GetSceneObject().GetComponentsInChildren<Engine::MeshRenderer>())
            for (const Configs::MaterialColor& entry : scheme.SchemeColors)
                if (r->GetMaterial() == entry.TargetMaterial.Get()) ++schemed;
        EXPECT_GT(schemed, 0) << name << ": the arena shares none of the scheme's materials";
    }
};

TEST_F(WiringTest, StartUpRegistersThePresentationManagersWithoutATimeOut) {
    BootToMenu();
    EXPECT_NE(Managers::Resolve<AppManagers::MSound>(), nullptr);
    EXPECT_NE(Managers::Resolve<AppManagers::MVibrations>(), nullptr);
    EXPECT_NE(Managers::Resolve<AppManagers::MDynamicDifficulty>(), nullptr);
    EXPECT_NE(Managers::Resolve<AppManagers::MColorSchemes>(), nullptr);
    for (const std::string& error : Logged().Texts(Engine::LogLevel::Error)) EXPECT_EQ(error.find("timed out"), std::string::npos) << error;
    // Nothing else went wrong either: the wiring's configs, sources and picture maps all resolved.
    EXPECT_TRUE(Logged().Texts(Engine::LogLevel::Error).empty());
    // The switches are bound to the stored settings (on by default).
    EXPECT_TRUE(Managers::Resolve<AppManagers::MSound>()->SoundEnabled.Value());
    EXPECT_TRUE(Managers::Resolve<AppManagers::MVibrations>()->VibrationsEnabled.Value());
}

// The developer button panel is created after the UI manager registered, so its buttons fire
// UiButtonClicked; the main menu is created with the manager, so its own buttons never do.
TEST_F(WiringTest, OnlyButtonsTheUiManagerBoundPlayTheClickSoundAndVibration) {
    BootToMenu();
    const auto& sounds = Engine::AssetDatabase::Current().Load<Configs::SoundsConfig>("configs/SoundsConfig.json");
    const std::string click = sounds.Sounds.at(Configs::SoundTypes::UIButtonClick).Clip->Name();
    const struct {
        const char* what;
        std::function<Engine::SceneObject&()> button;
        int plays;
    } cases[] = {
        {"menu tab button", [this]() -> Engine::SceneObject& { return In<UI::UIWMain>("SafeArea/TabButtons/DefenceTabBtn"); }, 0},
        {"developer button", [this]() -> Engine::SceneObject& { return In<UI::UIPDevButton>("DevButton"); }, 1},
    };
    for (const auto& c : cases) {
        Audio().Clear();
        Haptics().Clear();
        Engine::SceneObject& o = c.button();
        ASSERT_TRUE(o.ActiveInHierarchy()) << c.what;
        o.GetComponent<Engine::Button>()->Click();
        Frames(2);
        EXPECT_EQ(OneShotsOf(click), c.plays) << c.what;
        EXPECT_EQ(static_cast<int>(Haptics().Requests().size()), c.plays) << c.what;
    }
}

TEST_F(WiringTest, FinishedRoundsRaiseRoundsPlayedPastTheWarmUp) {
    BootToMenu();
    ASSERT_EQ(Data()->RoundsPlayed.Value(), 0);
    PlayRound(Engine::Key::Space);
    EXPECT_EQ(Data()->RoundsPlayed.Value(), 1);
    // The shipped table lets two rounds warm up: no streak yet.
    EXPECT_EQ(Data()->WinsInARow.Value(), 0);
    In<UI::UIWRoundEnd>("SafeArea/ContinueButton").GetComponent<Engine::Button>()->Click();
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }, 3));
    PlayRound(Engine::Key::Return);
    EXPECT_EQ(Data()->RoundsPlayed.Value(), 2);
    EXPECT_EQ(Store().GetInt("RoundsPlayed"), 2);
}

// The shipped rule follows the level index: level 0 is the first scheme, the level a win leads to the
// second; the switch happens while the level loads, and the opted-in HUD pictures follow.
TEST_F(WiringTest, ALevelLoadAfterAWinRepaintsTheArenaAndThePictures) {
    BootToMenu();
    const Configs::ColorScheme& first = Scheme("Daylight.json");
    const Configs::ColorScheme& second = Scheme("Dusk.json");
    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    ExpectArenaIn(first, "level 0");
    Engine::Image* fill = In<UI::UIWGameplay>("SafeArea/TopBar/Wave/Bar/Fill").GetComponent<Engine::Image>();
    const auto& fillColours = fill->GetSceneObject().GetComponent<Components::CColorSchemePictureColor>()->SchemesColors;
    EXPECT_EQ(fill->GetColor(), fillColours.at(Configs::ColorSchemes::ColorScheme1));

    Press(Engine::Key::Space);
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    ASSERT_EQ(Data()->Level.Value(), 1);
    ExpectArenaIn(first, "won, not reloaded");  // nothing changes before the next load
    In<UI::UIWRoundEnd>("SafeArea/ContinueButton").GetComponent<Engine::Button>()->Click();
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }, 3));
    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    EXPECT_EQ(Managers::Resolve<AppManagers::MColorSchemes>()->CurrentColorScheme().Value(), Configs::ColorSchemes::ColorScheme2);
    ExpectArenaIn(second, "level 1");
    EXPECT_EQ(fill->GetColor(), fillColours.at(Configs::ColorSchemes::ColorScheme2));
    EXPECT_NE(fillColours.at(Configs::ColorSchemes::ColorScheme1), fillColours.at(Configs::ColorSchemes::ColorScheme2));
}

TEST_F(WiringTest, TheDeveloperButtonPanelShowsWithTheMainWindowInDevelopmentBuilds) {
    BootToMenu();
    // Not created at start-up, it registers a few update steps after the menu opened and is shown
    // with it then.
    auto shown = [this](Trevalo::Core::UI::UIPanel* panel) {
        const auto panels = Ui()->ShowedPanels();
        return panel && std::find(panels.begin(), panels.end(), panel) != panels.end();
    };
    ASSERT_TRUE(StepUntil([&] { return shown(Ui()->ResolveUIEntity<UI::UIPDevButton>()); }, 1));
    auto* dev = Ui()->ResolveUIEntity<UI::UIPDevButton>();
    // Release builds hide its buttons (the shipped DevConfig does not enable the panel).
    EXPECT_EQ(In<UI::UIPDevButton>("DevButton").ActiveInHierarchy(), Engine::Build::kIsDevelopment);
    EXPECT_EQ(In<UI::UIPDevButton>("BalanceButton").ActiveInHierarchy(), Engine::Build::kIsDevelopment);
    EXPECT_FALSE(In<UI::UIPDevButton>("DevPanel").ActiveInHierarchy());

    // It goes with the gameplay window too.
    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    Frames(2);
    ASSERT_EQ(CurrentWindowName(), "UIWGameplay");
    EXPECT_TRUE(shown(dev));
}

}  // namespace
