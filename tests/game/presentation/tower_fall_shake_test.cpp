// The camera shakes when the tower falls, and only for a player who kept vibrations on.
#include <gtest/gtest.h>

#include "game/config/mdata.h"
#include "game/gameplay/combat_events.h"
#include "game/gameplay/mworld.h"
#include "game/presentation/camera_arena_fit.h"
#include "game/presentation/fight_feedback.h"
#include "tests/game/gameplay/world_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using namespace Tests::Game;

class TowerFallShakeTest : public WorldTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        AddLevelTemplate("Arena1");
        PlaceManagers();
        Seconds(1.1f);
        LoadLevel();  // the camera's holder shows once a level exists
        fit = mainCamera->GetSceneObject().AddComponent<AppManagers::CameraArenaFit>();
        World().CreateObject("FightFeedback")->AddComponent<AppManagers::FightFeedback>();
        Frames(2);  // the feedback binds to the world's announcements
    }
    AppManagers::CameraArenaFit* fit = nullptr;
};

TEST_P(TowerFallShakeTest, TheTowersFallShakesTheCameraOnlyWithVibrationsOn) {
    const bool vibrations = GetParam();
    data->VibrationEnabled = vibrations;
    world->Combat().Shot.Fire(Core::ShotEvent{{0, 1, 0}, true});
    world->Combat().BotDied.Fire(Core::BotDeathEvent{{0, 0, 5}, BotUnitType::Big});
    EXPECT_FALSE(fit->Shaking()) << "only the tower's fall shakes";
    world->Combat().TowerDestroyed.Fire(Engine::Vec3{0, 0, 0});
    EXPECT_EQ(fit->Shaking(), vibrations);
    if (!vibrations) return;
    Seconds(1.0f);
    EXPECT_FALSE(fit->Shaking()) << "the shake fades out";
}

INSTANTIATE_TEST_SUITE_P(Vibrations, TowerFallShakeTest, ::testing::Bool(), [](const auto& info) { return info.param ? "On" : "Off"; });

}  // namespace
