// The loading screen: the animated text, the main-scene load, and the fade-out once the application
// is initialised.
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "framework/managers/mb_with_log.h"
#include "game/app/app_core.h"
#include "game/app/app_loader.h"
#include "tests/game/config/app_test.h"

namespace {

using Oskerra::Quorrin::AppCore::AppCore;
using Oskerra::Quorrin::AppCore::AppLoader;

// Runs the loader on a hand-built loading screen, with a scene loader that records the requested
// names and creates a marker object instead of a real scene. CreateLoader switches the screen on,
// the tests then step frames and read the text, the group's alpha and whether the objects still
// exist. AppCore's state is static and shared between tests, so it is reset both before and after
// each one.
class AppLoaderTest : public AppTesting::AppTest {
protected:
    AppLoaderTest() {
        AppCore::ResetForNewRun();
        World().SetSceneLoader([this](const std::string& name, Engine::World& world) {
            loadedScenes.push_back(name);
            world.CreateObject("MainSceneMarker");
        });
    }
    ~AppLoaderTest() override { AppCore::ResetForNewRun(); }

    /// The loading screen as the loading scene has it.
    AppLoader* CreateLoader() {
        Engine::SceneObject* screen = World().CreateObject("LoadingScreen");
        // The screen stays off while it is put together, so the loader first becomes active with
        // _loadingText already set.
        screen->SetActive(false);
        group = screen->AddComponent<Engine::CanvasGroup>();
        screen->AddComponent<Trevalo::Utilities::DontDestroyOnSceneLoad>();
        text = World().CreateObject("LoadingText", &screen->GetTransform())->AddComponent<Engine::TextLabel>();
        text->SetText("Loading");
        auto* loader = screen->AddComponent<AppLoader>();
        SetRef(*loader, "_loadingText", text.Get());
        screenObject = screen;
        screen->SetActive(true);
        return loader;
    }

    std::vector<std::string> loadedScenes;
    // Handles test false once their object is destroyed, which lets a test ask whether the screen
    // is gone without touching a dead pointer.
    Engine::Handle<Engine::CanvasGroup> group;
    Engine::Handle<Engine::TextLabel> text;
    Engine::Handle<Engine::SceneObject> screenObject;
};

TEST_F(AppLoaderTest, TheTextCyclesThroughOneTwoAndThreeDotsEveryPointThreeSeconds) {
    CreateLoader();
    // (frame of 1/60 s after which the text first reads so, text)
    const std::pair<int, const char*> changes[] = {{18, "Loading."}, {36, "Loading.."}, {54, "Loading..."}, {72, "Loading."}, {90, "Loading.."}};
    int frame = 0;
    std::string before = text->Text();
    for (auto [at, expected] : changes) {
        // Stops one frame short of the change, so a text that switches early fails as well as one
        // that switches late: frame 17 must still read "Loading" and frame 18 "Loading.".
        while (frame < at - 1) {
            Frames(1);
            ++frame;
        }
        EXPECT_EQ(text->Text(), before) << "frame " << frame;
        Frames(1);
        ++frame;
        EXPECT_EQ(text->Text(), expected) << "frame " << frame;
        before = expected;
    }
}

TEST_F(AppLoaderTest, TheMainSceneIsLoadedInSingleModeWhileTheLoadingScreenSurvives) {
    Engine::SceneObject* leftOver = World().CreateObject("LoadingSceneObject");
    Engine::Handle<Engine::SceneObject> leftOverHandle = leftOver;
    CreateLoader();
    // Switching the screen on does not load the scene at once; the load comes within the next
    // three frames.
    EXPECT_TRUE(loadedScenes.empty());
    Frames(3);
    EXPECT_EQ(loadedScenes, std::vector<std::string>{"MainScene"});
    EXPECT_FALSE(leftOverHandle);
    EXPECT_TRUE(screenObject);
    Seconds(5);  // no time-out: without AppInitialized the screen stays
    EXPECT_TRUE(screenObject);
    EXPECT_FLOAT_EQ(group->Alpha(), 1.0f);
}

TEST_F(AppLoaderTest, TheScreenIsTransparentAndGoneHalfASecondAfterTheApplicationIsInitialised) {
    CreateLoader();
    Frames(5);
    AppCore::AppInitialized.SetValue(true);
    Frames(1);
    EXPECT_LT(group->Alpha(), 1.0f);
    EXPECT_GT(group->Alpha(), 0.9f);
    Seconds(0.25f);
    const float midway = group->Alpha();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 0.9f);
    Frames(13);  // 0.483 s after the start of the fade
    EXPECT_LT(group->Alpha(), midway);
    EXPECT_TRUE(screenObject);
    // The fade has now run 1 + 15 + 13 + 2 = 31 frames, about 0.517 s and so just past its half
    // second.
    Frames(2);
    EXPECT_FALSE(screenObject);
}

TEST_F(AppLoaderTest, AnInitialisedApplicationReleasesTheScreenRightAfterTheLoad) {
    // The value is already true when the loader appears, so no later change will announce it: the
    // loader has to act on the current value.
    AppCore::AppInitialized.SetValue(true);
    CreateLoader();
    Frames(3);
    EXPECT_EQ(loadedScenes.size(), 1u);
    Seconds(0.6f);
    EXPECT_FALSE(screenObject);
}

}  // namespace
