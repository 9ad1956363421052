// The tower's target marker in a round of the real content, headless: it stands under the bot the
// tower aims at, follows it and moves on to the next one, and is hidden while the tower has no target.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/scene_object.h"
#include "framework/managers/managers.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/level_data.h"
#include "tests/scenarios/boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

float Flat(const Engine::Vec3& a, const Engine::Vec3& b) { return Engine::Vec2::Distance({a.x, a.z}, {b.x, b.z}); }

class TargetMarkerRound : public Scenarios::BootTest {};

TEST_F(TargetMarkerRound, TheMarkerStandsUnderTheTowersTargetAndOnlyWhileItHasOne) {
    ASSERT_TRUE(BootToMenu(0));
    OnlyTheFirstWave().RegularEnemiesNumber = 3;  // 0, 10 and 20 s into the wave

    Game()->LaunchRound().Forget();
    ASSERT_TRUE(StepUntil([this] { return Game()->RoundIsActive; }));
    Core::LevelData& level = *WorldManager()->CurrentLevel.Value().Get();
    Components::CPlayer* tower = level.Player();
    ASSERT_NE(tower, nullptr);
    Engine::Transform* marker = tower->GetTransform().Find("TargetMarker");
    ASSERT_NE(marker, nullptr);
    Components::CFindTarget* finder = tower->FindTarget();
    ASSERT_NE(finder, nullptr);

    // The marker is placed once a frame; a frame whose target changed is judged on the next one.
    int framesWithout = 0, framesUnder = 0;
    std::set<std::string> marked;  // by name: a removed bot's memory may serve the next one
    const Engine::Transform* previous = nullptr;
    for (int frame = 0; frame < 60 * 40 && Game()->RoundIsActive; ++frame) {
        Frames(1);
        const Engine::Transform* target = finder->Target.Value().Get();
        const bool settled = target == previous;
        previous = target;
        if (!settled) continue;
        if (!target) {
            ++framesWithout;
            EXPECT_FALSE(marker->GetSceneObject().ActiveSelf()) << "frame " << frame << ": shown without a target";
            continue;
        }
        ASSERT_TRUE(marker->GetSceneObject().ActiveSelf()) << "frame " << frame << ": hidden with a target";
        // A walking soldier moves a few centimetres a frame.
        EXPECT_LT(Flat(marker->Position(), target->Position()), 0.1f) << "frame " << frame;
        ++framesUnder;
        marked.insert(target->GetSceneObject().Name());
    }
    EXPECT_GT(framesWithout, 0) << "the tower always had a target";
    EXPECT_GT(framesUnder, 60) << "the tower hardly had a target";
    EXPECT_GE(marked.size(), 2u) << "the marker never moved on to another bot";
}

}  // namespace
