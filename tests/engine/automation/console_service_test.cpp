// Lines from a pipe or a stream, executed headless-driven or between the frames of a running loop.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/automation/console_service.h"
#include "engine/automation/line_reader.h"
#include "engine/core/main_loop.h"
#include "tests/support/engine_test.h"

using namespace Engine;
using Engine::Automation::ConsoleService;
using Engine::Automation::LineReader;

namespace {

// Every line the reader gives; an over-long line reads "<too long>".
std::vector<std::string> Drain(LineReader& reader) {
    std::vector<std::string> out;
    LineReader::Line line;
    while (reader.WaitPop(line)) out.push_back(line.tooLong ? "<too long>" : line.text);
    return out;
}

// The reader thread works on its own schedule; a test that needs every line queued first waits
// for the end of input (bounded, so a broken reader fails instead of hanging).
void AwaitEnd(const LineReader& reader) {
    for (int i = 0; i < 5000 && !reader.Ended(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(reader.Ended());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(LineReader, SplitsAPipeIntoLinesWithoutTheirBreaks) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    LineReader reader(fds[0]);
    const std::string first = "step 1\r\nget fr";
    const std::string rest = "ame\n\nquit";  // the last line has no line break
    ASSERT_EQ(::write(fds[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    ASSERT_EQ(::write(fds[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    ::close(fds[1]);
    EXPECT_EQ(Drain(reader), (std::vector<std::string>{"step 1", "get frame", "", "quit"}));
    EXPECT_TRUE(reader.Ended());
    LineReader::Line line;
    EXPECT_FALSE(reader.TryPop(line));
    ::close(fds[0]);
}

TEST(LineReader, StopsPromptlyWhileNothingArrives) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    {
        LineReader reader(fds[0]);
        LineReader::Line line;
        EXPECT_FALSE(reader.TryPop(line));
        EXPECT_FALSE(reader.Ended());
    }  // the destructor must not wait for input that never comes
    ::close(fds[1]);
    ::close(fds[0]);
}

// A line past the limit is one skipped entry, whatever its tail says: a command hidden behind a
// megabyte of padding must never run. A line of exactly the limit (with or without \r) is taken.
TEST(LineReader, AnOverlongLineIsOneSkippedEntryFromAStreamAndFromAPipe) {
    const std::string padding(LineReader::kMaxLine, 'x');
    const std::string input = padding + "quit\n" + padding + "\r\n" + padding + "\n" + padding + "key down space\nok\n" +
                              padding + "y";
    const std::vector<std::string> expected = {"<too long>", padding, padding, "<too long>", "ok", "<too long>"};
    {
        std::istringstream in(input);
        LineReader reader(in);
        EXPECT_EQ(Drain(reader), expected) << "stream";
    }
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    LineReader reader(fds[0]);
    std::thread writer([&] {
        for (std::size_t at = 0; at < input.size();) {
            const ssize_t n = ::write(fds[1], input.data() + at, std::min<std::size_t>(65536, input.size() - at));
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        ::close(fds[1]);
    });
    EXPECT_EQ(Drain(reader), expected) << "pipe";
    writer.join();
    ::close(fds[0]);
}

class ConsoleServiceTest : public Testing::EngineTest {
protected:
    ConsoleService& Service() { return runtime.Service<ConsoleService>(); }
    std::ostringstream out;
};

TEST_F(ConsoleServiceTest, DrivenRunAnswersEachCommandAndStopsAtQuit) {
    std::istringstream script("# a scenario\nget frame\nstep 30\nbogus\n\nstep 0.5s\nquit\nstep 100\n");
    LineReader reader(script);
    Service().RunDriven(reader, out);
    const auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 5u) << out.str();
    EXPECT_EQ(lines[0], "ok 0");
    EXPECT_EQ(lines[1], "ok frame=30 time=0.5");
    EXPECT_EQ(lines[2].rfind("error: unknown command 'bogus'", 0), 0u);
    EXPECT_EQ(lines[3], "ok frame=60 time=1");
    EXPECT_EQ(lines[4], "ok");
    EXPECT_EQ(Time::FrameCount(), 60);  // nothing after quit ran
    EXPECT_EQ(Service().AnswersWritten(), 5);
}

TEST_F(ConsoleServiceTest, AnOverlongLineGetsOneErrorAndTheNextLineRuns) {
    std::istringstream script(std::string(LineReader::kMaxLine, ' ') + "quit\nget frame\n");
    LineReader reader(script);
    Service().RunDriven(reader, out);
    EXPECT_EQ(Lines(out.str()),
              (std::vector<std::string>{"error: the line is longer than 1048576 bytes; it was skipped whole", "ok 0"}));
    EXPECT_FALSE(Loop().QuitRequested());
}

TEST_F(ConsoleServiceTest, DrivenRunEndsWithTheInput) {
    std::istringstream script("step 2");
    LineReader reader(script);
    Service().RunDriven(reader, out);
    EXPECT_EQ(out.str(), "ok frame=2 time=0.033333\n");
    EXPECT_FALSE(Loop().QuitRequested());
}

TEST_F(ConsoleServiceTest, FollowingExecutesBetweenFramesAndAWaitHoldsTheLinesAfterIt) {
    std::istringstream script("get frame\nstep 3\nget frame\nquit\nget frame\n");
    auto reader = std::make_unique<LineReader>(script);
    LineReader& r = *reader;
    AwaitEnd(r);
    Service().Follow(std::move(reader), out);
    EXPECT_TRUE(Service().IsFollowing());
    EXPECT_THROW(Service().Follow(std::make_unique<LineReader>(script), out), InvalidOperationError);
    Frames(1);
    EXPECT_EQ(out.str(), "ok 1\n");  // step 3 started at the end of frame 1
    Frames(2);
    EXPECT_EQ(out.str(), "ok 1\n");
    Frames(1);
    EXPECT_EQ(Lines(out.str()), (std::vector<std::string>{"ok 1", "ok frame=4 time=0.066667", "ok 4", "ok"}));
    EXPECT_TRUE(Loop().QuitRequested());  // and the line after quit is never executed
    Service().StopFollowing();
    EXPECT_FALSE(Service().IsFollowing());
}

TEST_F(ConsoleServiceTest, FollowingReadsAPipeWhileFramesRun) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    Service().Follow(std::make_unique<LineReader>(fds[0]), out);
    Frames(3);
    EXPECT_EQ(out.str(), "");  // no input: frames go on
    const std::string script = "get frame\n";
    ASSERT_EQ(::write(fds[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
    for (int i = 0; i < 5000 && out.str().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Frames(1);
    }
    ASSERT_EQ(out.str().rfind("ok ", 0), 0u);
    EXPECT_EQ(out.str(), "ok " + std::to_string(Time::FrameCount()) + "\n");
    Service().StopFollowing();
    ::close(fds[1]);
    ::close(fds[0]);
}

}  // namespace
