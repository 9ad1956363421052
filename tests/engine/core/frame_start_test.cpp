// The point between two frames (FramePhase::FrameStart) and the quit handlers that run first: where a
// recording reads the state a frame left and the last state of a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

class FrameStartTest : public Testing::EngineTest {};

TEST_F(FrameStartTest, FrameStartHandlersRunBeforeTheClockAdvancesAndBeforeInput) {
    std::vector<std::string> seen;
    Loop().AddHandler(FramePhase::FrameStart, [&] {
        seen.push_back("start frame=" + std::to_string(Time::FrameCount()) + " phase=" + std::to_string(static_cast<int>(Loop().CurrentPhase())));
    });
    Loop().AddHandler(FramePhase::Input, [&] { seen.push_back("input frame=" + std::to_string(Time::FrameCount())); });
    Frames(2);
    const std::string start = "phase=" + std::to_string(static_cast<int>(FramePhase::FrameStart));
    // Each frame logs two entries: the first FrameStart still sees count 0, then the clock
    // advances and Input sees 1. The second frame repeats this with 1 and 2.
    EXPECT_EQ(seen, (std::vector<std::string>{"start frame=0 " + start, "input frame=1", "start frame=1 " + start, "input frame=2"}));
}

TEST_F(FrameStartTest, FirstQuitHandlersRunBeforeTheOthersAndMayRemoveThemselves) {
    std::vector<std::string> order;
    Loop().AddQuitHandler([&] { order.push_back("managers shut down"); });
    std::uint64_t self = 0;
    // The handler captures self by reference, because the id is only known once
    // AddFirstQuitHandler has returned. It then removes itself while the handlers are being run,
    // which must not make the run skip "second first" behind it.
    self = Loop().AddFirstQuitHandler([&] {
        order.push_back("recording finished");
        Loop().RemoveQuitHandler(self);
    });
    Loop().AddFirstQuitHandler([&] { order.push_back("second first"); });
    const std::uint64_t removed = Loop().AddQuitHandler([&] { order.push_back("removed"); });
    Loop().RemoveQuitHandler(removed);
    Loop().RunQuitHandlers();
    // The ordinary handler was registered before the others yet runs last, while the two first
    // handlers keep their order of registration.
    EXPECT_EQ(order, (std::vector<std::string>{"recording finished", "second first", "managers shut down"}));
}

}  // namespace
