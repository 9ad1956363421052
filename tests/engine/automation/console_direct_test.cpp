// The commands a recording must keep beside the input events: those that change the game without
// going through Input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/automation/console_test.h"

namespace {

using AutomationTesting::ConsoleTest;

TEST_F(ConsoleTest, TheObserverSeesExactlyTheCommandsThatActWithoutInput) {
    std::vector<std::string> seen;
    console.SetDirectCommandObserver([&](std::string_view line) { seen.emplace_back(line); });
    for (const char* line : {"do time.scale 2", "click --direct HUD/Panel/Play", "click HUD/Panel/Play", "key down space", "key up space",
                             "pointer down 1 1", "pointer up 1 1", "get frame", "step 1", "help", "# do time.scale 3", "do no.such.action"})
        console.RunLine(line);
    // A failing one is seen too: replayed, it fails the same way.
    EXPECT_EQ(seen, (std::vector<std::string>{"do time.scale 2", "click --direct HUD/Panel/Play", "do no.such.action"}));
    EXPECT_EQ(playClicks, 2);  // the direct click and the pressed one both landed
}

}  // namespace
