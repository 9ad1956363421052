// The camera holder over the first frames of a start, booted from the real content: hidden from the
// frame the main scene stands until a level is set and the camera's one-second delay has passed,
// whichever comes later. The main scene's roots are switched on after the camera manager hid the
// holder, so this is where a loader that put the authored switch back would show.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/app/app_boot.h"
#include "tests/scenarios/boot_fixture.h"

namespace {

struct HolderCase {
    const char* name;
    bool tutorialCompleted;
    /// Runs of the holder's state over frames 1 to 70: "absent" before the main scene exists.
    std::vector<std::string> runs;
};
void PrintTo(const HolderCase& c, std::ostream* os) { *os << c.name; }

class CameraHolderStartTest : public Scenarios::BootTest, public testing::WithParamInterface<HolderCase> {
protected:
    std::string HolderState() {
        for (auto& root : World().ActiveScene().Roots())
            if (root->Name() == "CameraHolder" && !root->IsDestroyRequested()) return root->ActiveSelf() ? "shown" : "hidden";
        return "absent";
    }
};

TEST_P(CameraHolderStartTest, TheHolderIsHiddenUntilALevelIsSetAndOneSecondHasPassed) {
    const HolderCase& c = GetParam();
    if (c.tutorialCompleted) Store().SetInt("TutorialCompleted", 1);
    Oskerra::Quorrin::AppCore::AppBoot::Start(runtime);
    std::vector<std::string> runs;
    std::string last;
    int count = 0, menuFrames = 0, shownWithoutLevel = 0;
    for (int frame = 1; frame <= 70; ++frame) {
        Frames(1);
        const std::string state = HolderState();
        if (state == "shown" && LevelInstances() == 0) ++shownWithoutLevel;
        if (CurrentWindowName() == "UIWMain") ++menuFrames;
        if (state != last && count > 0) runs.push_back(last + " x" + std::to_string(count)), count = 0;
        last = state;
        ++count;
    }
    runs.push_back(last + " x" + std::to_string(count));
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(shownWithoutLevel, 0);
    if (c.tutorialCompleted) {
        EXPECT_GT(menuFrames, 0) << "the menu should show within the first 70 frames";
    }
}

INSTANTIATE_TEST_SUITE_P(Players, CameraHolderStartTest,
                         testing::Values(HolderCase{"ReturningPlayer", true, {"hidden x70"}},
                                         HolderCase{"FirstRun", false, {"hidden x60", "shown x10"}}),
                         [](const testing::TestParamInfo<HolderCase>& info) { return std::string(info.param.name); });

}  // namespace
