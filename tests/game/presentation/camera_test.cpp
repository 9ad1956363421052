// The camera manager: the holder hidden until a level exists and back at its start for each new
// level, the bottom-area position, the reference orthographic size and the two lerp routines.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "framework/managers/managers.h"
#include "tests/game/gameplay/world_fixture.h"

namespace {

using namespace Tests::Game;
using Trevalo::Core::ManagersCore::Managers;

class CameraTest : public WorldTest {
protected:
    // Registers the level template before any test body runs, so that LoadLevel has a level to
    // create.
    void SetUp() override { AddLevelTemplate("Arena1"); }
};

TEST_F(CameraTest, TheHolderIsHiddenUntilALevelExistsThenShownAtItsStartPosition) {
    PlaceManagers();
    ASSERT_EQ(Managers::Resolve<AppManagers::MCamera>(), camera);
    EXPECT_FALSE(holder->ActiveSelf());
    Seconds(1.1f);  // the level watch starts after 1 s and sees no level yet
    EXPECT_FALSE(holder->ActiveSelf());

    // Moves the holder to the bottom-area position while it is still hidden. The level load has to
    // undo this, so the check below proves a reset and not merely an untouched position.
    camera->SetPosition(true);
    LoadLevel();
    EXPECT_TRUE(holder->ActiveSelf());
    EXPECT_EQ(holder->GetTransform().Position(), (Engine::Vec3{0, 12, -9}));
}

// No second load happens here: once the watch starts after its delay it has to find the level that
// already exists, and only then is the holder shown.
TEST_F(CameraTest, ALevelLoadedBeforeTheWatchStartsIsPickedUpWhenItDoes) {
    PlaceManagers();
    LoadLevel();
    EXPECT_FALSE(holder->ActiveSelf());
    Seconds(1.1f);
    EXPECT_TRUE(holder->ActiveSelf());
}

TEST_F(CameraTest, TheBottomAreaMovesTheHolderAndANewLevelMovesItBack) {
    PlaceManagers();
    Seconds(1.1f);
    LoadLevel();
    camera->SetPosition(true);
    // The bottom area lifts the holder by 3 and pulls it back by 5. The positions are read without
    // running a frame, so SetPosition and a level load apply them at once.
    EXPECT_EQ(holder->GetTransform().Position(), (Engine::Vec3{0, 15, -14}));
    LoadLevel();
    EXPECT_EQ(holder->GetTransform().Position(), (Engine::Vec3{0, 12, -9}));
    camera->SetPosition(true);
    camera->SetPosition(false);
    EXPECT_EQ(holder->GetTransform().Position(), (Engine::Vec3{0, 12, -9}));
}

TEST_F(CameraTest, WithoutAMainCameraTheManagerLogsAndNeverRegisters) {
    PlaceManagers(false);
    Seconds(1.5f);
    EXPECT_EQ(Managers::Resolve<AppManagers::MCamera>(), nullptr);
    // The count of one over 1.5 seconds shows that the failed initialisation is not repeated every
    // frame.
    EXPECT_EQ(Logged().Count("[CameraManager]: Main camera is not stated"), 1);
    EXPECT_TRUE(holder->ActiveSelf());  // initialisation stopped before hiding it
}

TEST_F(CameraTest, CamTIsTheMainCameraTransformLookedUpOnce) {
    PlaceManagers();
    Engine::Transform* first = camera->CamT();
    EXPECT_EQ(first, &mainCamera->GetTransform());
    EXPECT_EQ(camera->CamT(), first);
}

struct SizeCase {
    int width, height;
    float factor;
};

class ReferenceSizeTest : public CameraTest, public testing::WithParamInterface<SizeCase> {};

// The visible width of an orthographic camera is proportional to size times aspect. At 1080 x 2340
// the size 8 becomes 9.75, and 9.75 x 1080 / 2340 is 4.5, the same as 8 x 1080 / 1920. The wider
// 1440 x 1920 screen needs only 6.
TEST_P(ReferenceSizeTest, KeepsThePortraitReferenceWidth) {
    PlaceManagers();
    const SizeCase c = GetParam();
    Engine::Screen::SetSize(c.width, c.height);
    mainCamera->SetOrthographicSize(8);
    camera->ApplyReferenceOrthographicSize();
    EXPECT_NEAR(mainCamera->OrthographicSize(), 8 * c.factor, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Screens, ReferenceSizeTest,
                         testing::Values(SizeCase{1080, 1920, 1.0f}, SizeCase{1080, 2340, 2340.0f / 1920.0f}, SizeCase{540, 960, 1.0f},
                                         SizeCase{1440, 1920, 0.75f}));

TEST_F(CameraTest, LerpMoveToArrivesOnTheFirstFrameAfterItsDurationAndHoldsWhileTimeIsFrozen) {
    PlaceManagers();
    Engine::Transform& cam = mainCamera->GetTransform();
    const Engine::Vec3 from = cam.Position();
    const Engine::Vec3 target{4, 2, 0};

    // With frozen game time the routine is running but must make no progress over 30 frames.
    Engine::Time::SetTimeScale(0);
    auto routine = camera->LerpMoveTo(target, 0.5f);
    Frames(30);
    EXPECT_EQ(cam.Position(), from);

    Engine::Time::SetTimeScale(1);
    const double start = Engine::Time::GameTime();
    // The comparison is exact, so the loop ends only if the last step sets the target itself
    // rather than a value close to it. The assertion inside stops the loop after one second of
    // game time.
    while (cam.Position() != target) {
        ASSERT_LT(Engine::Time::GameTime() - start, 1.0) << "never arrived";
        Frames(1);
    }
    const double arrived = Engine::Time::GameTime() - start;
    EXPECT_GE(arrived, 0.5 - 1e-6);
    // Arrival may be late by at most one frame of 1/60 second, since the position changes only on
    // frames.
    EXPECT_LT(arrived, 0.5 + 1.0 / 60 + 1e-6);
    Frames(2);
    EXPECT_FALSE(Trevalo::Utilities::RoutineRunner::Current().IsRunning(routine));
    EXPECT_EQ(cam.Position(), target);
}

TEST_F(CameraTest, LerpLookToEndsLookingAlongTheTargetDirection) {
    PlaceManagers();
    Engine::Transform& cam = mainCamera->GetTransform();
    camera->LerpLookTo({1, 0, 0}, 0.25f);
    // Longer than the 0.25 second turn, so the final rotation is what gets measured.
    Seconds(0.4f);
    const Engine::Vec3 f = cam.Forward();
    EXPECT_NEAR(f.x, 1, 1e-4f);
    EXPECT_NEAR(f.y, 0, 1e-4f);
    EXPECT_NEAR(f.z, 0, 1e-4f);
}

}  // namespace
