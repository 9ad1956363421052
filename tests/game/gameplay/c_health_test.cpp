// Regeneration of CHealth: per frame of game time, only below the maximum, clamped into [0, MaxHp].
#include <gtest/gtest.h>

#include "game/gameplay/components/c_health.h"
#include "tests/support/engine_test.h"

namespace {

using Oskerra::Quorrin::Components::CHealth;

class CHealthTest : public Testing::EngineTest {
protected:
    // Each call makes a new unit. Units from earlier cases stay in the world and keep
    // regenerating, but a case is checked right after its own single frame.
    CHealth& Health(float current, float max, float regen) {
        CHealth* h = World().CreateObject("Unit")->AddComponent<CHealth>();
        h->MaxHp = max;
        h->CurrentHp = current;
        h->RegenHp = regen;
        return *h;
    }
};

// The frame value is the frame's length in seconds, so the unclamped gain is regen times frame: 2
// * 0.5 = 1.
struct RegenCase {
    float current, max, regen, frame, expected;
};

TEST_F(CHealthTest, OneFrameOfRegenerationIsClampedToTheMaximumAndRaisesNegativeHealthToZero) {
    const RegenCase cases[] = {
        {99.5f, 100, 2, 0.5f, 100},  // would be 100.5
        {100, 100, 2, 0.5f, 100},    // full: untouched
        {50, 100, 2, 0.5f, 51},
        {-5, 100, 2, 0.5f, 0},       // a killing hit's overshoot: -4 clamped up to 0
        {120, 100, 2, 0.5f, 120},    // above the maximum: not lowered
    };
    for (const RegenCase& c : cases) {
        CHealth& h = Health(c.current, c.max, c.regen);
        Loop().StepFrames(1, c.frame);
        EXPECT_FLOAT_EQ(h.CurrentHp.Value(), c.expected) << "from " << c.current;
    }
}

TEST_F(CHealthTest, RegenerationFollowsTheTimeScaleAndStopsWhileDisabled) {
    CHealth& h = Health(10, 100, 4);
    // Two times 0.25 s at 4 health per second adds 2, from 10 to 12.
    Engine::Time::SetTimeScale(2);
    Loop().StepFrames(1, 0.25f);  // 0.5 s of game time
    EXPECT_FLOAT_EQ(h.CurrentHp.Value(), 12);
    // Reset so that the last frame is worth 0.25 * 4 = 1 and ends at 13.
    Engine::Time::SetTimeScale(1);

    // Four frames would add 4 health. After Enable only the one new frame counts; the time spent
    // disabled isn't made up.
    h.Disable();
    Loop().StepFrames(4, 0.25f);
    EXPECT_FLOAT_EQ(h.CurrentHp.Value(), 12);
    h.Enable();
    Loop().StepFrames(1, 0.25f);
    EXPECT_FLOAT_EQ(h.CurrentHp.Value(), 13);
}

TEST_F(CHealthTest, RegenerationRunsWhileTheRateIsAboveZeroAndFollowsItsChanges) {
    // Starts at rate zero to show that a unit created without regeneration begins as soon as its
    // rate is raised.
    CHealth& h = Health(10, 100, 0);
    Loop().StepFrames(2, 0.5f);
    EXPECT_FLOAT_EQ(h.CurrentHp.Value(), 10);
    h.RegenHp = 2;  // an upgrade bought during the round
    Loop().StepFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(h.CurrentHp.Value(), 11);
    h.RegenHp = 4;  // a new rate: no frame is skipped
    Loop().StepFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(h.CurrentHp.Value(), 13);
    h.RegenHp = 0;
    Loop().StepFrames(2, 0.5f);
    EXPECT_FLOAT_EQ(h.CurrentHp.Value(), 13);
    // Restarting after zero works in the very next frame and adds just that frame's 2 * 0.5 = 1.
    h.RegenHp = 2;
    Loop().StepFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(h.CurrentHp.Value(), 14);
}

TEST_F(CHealthTest, ARaisedMaximumIsFilledAtTheRegenerationRate) {
    CHealth& h = Health(100, 100, 10);
    Loop().StepFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(h.CurrentHp.Value(), 100);
    // Raising the maximum gives no health by itself. Each frame adds 10 * 0.5 = 5, so health is
    // 105 after one; four more would reach 125 and are clamped to 120.
    h.MaxHp = 120;
    Loop().StepFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(h.CurrentHp.Value(), 105);
    Loop().StepFrames(4, 0.5f);
    EXPECT_FLOAT_EQ(h.CurrentHp.Value(), 120);
}

}  // namespace
