// Sequences: tweens inserted at times, appended callbacks, completion, kill and is-active.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tweens.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Builds sequences from tweens, intervals and callbacks, steps the engine by a fixed number of
// frames and checks what has run by then. One frame is 1/60 s, so the expected frame numbers
// follow from the times given. The lambdas write to locals of the test, which are then compared
// with values worked out by hand.
class SequenceTest : public Testing::EngineTest {};

TEST_F(SequenceTest, RunsInsertedTweensAtTheirTimesThenTheCallbacks) {
    float alpha = 1, scale = 0;
    std::vector<std::string> log;
    Sequence s = Tweens::CreateSequence();
    // The fade is inserted first but ends last, at 0.3 + 0.2 = 0.5 s. The appended callback goes
    // after that latest end, not after the 0.25 s tween inserted just before it, hence frame 30.
    s.Insert(0.3f, Tweens::Value(nullptr, 1, 0, 0.2f, [&](float v) { alpha = v; }).SetEase(Ease::Linear))
        .Insert(0, Tweens::Value(nullptr, 0, 1, 0.25f, [&](float v) { scale = v; }))
        .AppendCallback([&] { log.push_back("end " + std::to_string(Time::FrameCount())); })
        .OnComplete([&] { log.push_back("complete"); });
    s.Play();
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    Frames(15);  // 0.25 s
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(alpha, 1.0f);  // not started yet
    Frames(9);   // 0.4 s: half-way through the fade
    EXPECT_NEAR(alpha, 0.5f, 1e-3f);
    Frames(6);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"end 30", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillStopsTheSequenceAndItsTweensWithoutCallbacks) {
    SceneObject* o = World().CreateObject("View");
    Transform* t = &o->GetTransform();
    int callbacks = 0;
    Sequence s = Tweens::CreateSequence();
    s.Insert(0, Tweens::MoveLocal(t, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++callbacks; }))
        .AppendCallback([&] { ++callbacks; })
        .OnComplete([&] { ++callbacks; });
    Frames(30);
    EXPECT_TRUE(s.IsActive());
    s.Kill();
    const float x = t->LocalPosition().x;
    // With the 30 frames before the kill this passes the 1 s length, so a surviving tween or
    // callback would show up here.
    Frames(60);
    EXPECT_EQ(t->LocalPosition().x, x);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillWithCompleteJumpsEverythingToTheEnd) {
    float v = 0;
    std::vector<std::string> log;
    Sequence s = Tweens::CreateSequence();
    s.Append(Tweens::Value(nullptr, 0, 4, 1, [&](float x) { v = x; }))
        .AppendCallback([&] { log.push_back("callback"); })
        .OnComplete([&] { log.push_back("complete"); });
    Frames(5);
    // Five of 60 frames have run, so the end value and both log entries come from this call, the
    // appended callback ahead of the completion.
    s.Kill(true);
    EXPECT_EQ(v, 4.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete"}));
}

TEST_F(SequenceTest, PausedSequencesWaitAndAppendChainsItems) {
    std::vector<std::int64_t> at;
    Sequence s = Tweens::CreateSequence();
    s.AppendInterval(0.25f).AppendCallback([&] { at.push_back(Time::FrameCount()); }).AppendInterval(0.25f).AppendCallback([&] {
        at.push_back(Time::FrameCount());
    });
    s.Pause();
    Frames(30);
    EXPECT_TRUE(at.empty());
    EXPECT_TRUE(s.IsActive());
    EXPECT_FALSE(s.IsPlaying());
    s.Play();
    Frames(30);
    // The 30 paused frames add nothing to the sequence's own time: 30 + 15 = 45, then 15 more for
    // the second interval.
    EXPECT_EQ(at, (std::vector<std::int64_t>{45, 60}));
}

TEST_F(SequenceTest, ATweenBelongsToOneSequenceOnly) {
    Sequence a = Tweens::CreateSequence();
    Sequence b = Tweens::CreateSequence();
    Tween tw = Tweens::Value(nullptr, 0, 1, 1, [](float) {});
    a.Insert(0, tw);
    EXPECT_THROW(b.Insert(0, tw), InvalidOperationError);
    EXPECT_THROW(a.Insert(-1, Tweens::Value(nullptr, 0, 1, 1, [](float) {})), ArgumentOutOfRangeError);
    // tw already belongs to a, yet the error expected is the one for the empty handle.
    EXPECT_THROW(Sequence().Insert(0, tw), NullReferenceError);
}

}  // namespace
