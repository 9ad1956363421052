// Recordings and their replays on a small scene of their own: what a run receives from outside
// (events, deltas, the screen, console commands) comes back frame for frame, a changed simulation
// shows at the first hash after the change, and the text format keeps every value exactly.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/errors.h"
#include "engine/core/hash.h"
#include "engine/core/main_loop.h"
#include "engine/core/random.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/replay/replay_player.h"
#include "engine/replay/replay_recorder.h"

using namespace Engine;

namespace {

namespace fs = std::filesystem;

// Moves while pointer 0 is held (faster on a wider screen), jumps a random height on Space, and
// grows by the length of what is typed and by the wheel's steps.
class Walker : public Behaviour {
public:
    // The console command changes speed in the middle of a run; gain is set only by a replay that
    // is meant to go wrong.
    float speed = 1, gain = 1;
    Vec3 at;

protected:
    void EachFrame() override {
        // The pointer may be null, so it is tested before held is read. At 1/60 s, width 1080 and
        // both factors at 1, a held frame adds 1/60 * 1.08 = 0.018.
        if (Input::PrimaryPointer() && Input::PrimaryPointer()->held) at.x += Time::DeltaTime() * speed * gain * float(Screen::Width()) / 1000;
        // The height comes from the random sequence, so a replay meets the hash only if it starts
        // from the recorded seed.
        if (Input::GetKeyDown(Key::Space)) at.y += float(Random::Range(1, 10));
        // The typed "a b\n" is 4 characters long and takes z to 4 at frame 20; the wheel's -1.5
        // takes it to 2.5 at frame 22.
        at.z += float(Input::TextThisFrame().size()) + Input::ScrollDelta();
    }
};

std::string HashOf(const Walker& w) {
    // Values are rounded to steps of 0.001 before hashing, so tiny float differences need not
    // change the result. x has a part of its own; y and z share the other.
    const std::uint64_t move = Hasher().Quantised(w.at.x, 1e-3).Value(), jump = Hasher().Quantised(w.at.y, 1e-3).Quantised(w.at.z, 1e-3).Value();
    // The whole hash comes first, then each part as name=hash. The names let a mismatch say which
    // part differs.
    return HexDigits(Hasher().Int(static_cast<std::int64_t>(move)).Int(static_cast<std::int64_t>(jump)).Value()) + " move=" + HexDigits(move) +
           " jump=" + HexDigits(jump);
}

class ReplayRunTest : public ::testing::Test {
protected:
    ReplayRunTest() {
        std::random_device rd;
        // The random number keeps test processes that run at the same time from writing to one
        // file.
        file = fs::temp_directory_path() / ("quorrin-replay-" + std::to_string(rd()) + ".qreplay");
    }
    ~ReplayRunTest() override {
        // With an error code, removing a file that was never written does not throw out of the
        // destructor.
        std::error_code ec;
        fs::remove(file, ec);
        Input::Reset();
        Screen::SetSize(1080, 1920);
    }

    // 40 frames: a press held from frame 3 to 25, Space at frame 8, typing at 20, the wheel at 22, a "speed 3" command
    // before frame 15, a wider screen from frame 30, a controller from frame 11 (A at 12, the stick at 13), the key 2
    // at 14, the focus lost at 33 and back at 35, and frames of other lengths in between.
    void Record() {
        // Replay starts with these same steps, so both runs begin from equal input state, screen
        // size and seed, whatever an earlier test left behind.
        Input::Reset();
        Screen::SetSize(1080, 1920);
        Runtime runtime;
        runtime.Service<Platform>();
        Random::Seed(7);
        Walker* walker = runtime.GetWorld().CreateObject("Walker")->AddComponent<Walker>();
        ReplayHeader header;
        header.version = "test";
        header.content = "0123456789abcdef";
        header.seed = 7;
        header.hashEvery = 10;
        // The spaces in the key, at both ends of the value and doubled inside it are there to test
        // the escaping.
        header.store = {{"Gems", KeyValueStore::Kind::Int, "50"}, {"Name with space", KeyValueStore::Kind::String, " two  words "}};
        // The recorder calls this function for its hashes, so the walker must live as long as the
        // recorder does. Both end with this method, the recorder first.
        ReplayRecorder recorder(runtime, header, file.string(), [walker] { return HashOf(*walker); });
        // Events go in before RunFrame, so each belongs to the frame whose number it is tested
        // against. The order of the tests within one pass does not matter unless two share a
        // frame.
        for (int frame = 1; frame <= 40; ++frame) {
            if (frame == 3) Input::InjectPointer(0, {540.5f, 100.25f}, true);
            if (frame == 11) Input::InjectControllerConnected(true);
            if (frame == 12) Input::InjectPadButton(PadButton::A, true);
            if (frame == 13) Input::InjectPadAxis(PadAxis::LeftX, -0.5f);
            if (frame == 8) Input::InjectKey(Key::Space, true);
            if (frame == 14) Input::InjectKey(Key::Digit2, true);
            if (frame == 33) Input::InjectWindowFocus(false);
            if (frame == 35) Input::InjectWindowFocus(true);
            if (frame == 9) Input::InjectKey(Key::Space, false);
            if (frame == 15) {
                // The recorder only notes the command. Its effect is applied by hand on the next
                // line, and by the player's callback in a replay.
                recorder.Command("speed 3");
                walker->speed = 3;
            }
            if (frame == 20) Input::InjectText("a b\n");
            if (frame == 22) Input::InjectScroll(-1.5f);
            if (frame == 25) Input::InjectPointer(0, {541, 100}, false);
            if (frame == 30) Screen::SetSize(2000, 1000);
            // Frames 7, 14, 21, 28 and 35 last 0.05 s, the others 1/60 s.
            runtime.Loop().RunFrame(frame % 7 == 0 ? 0.05f : 1.0f / 60.0f);
        }
        recordedHash = HashOf(*walker);
        ASSERT_TRUE(recorder.Finish());
    }

    // Plays the recording on a fresh runtime; `gain` changes what the walker computes.
    ReplayPlayer* Replay(float gain = 1) {
        Input::Reset();
        Screen::SetSize(1080, 1920);
        replay = ReadReplay(file.string());
        replayRuntime = std::make_unique<Runtime>();
        replayRuntime->Service<Platform>();
        // The seed comes from the file, which also shows that the header was read.
        Random::Seed(replay.header.seed);
        walker = replayRuntime->GetWorld().CreateObject("Walker")->AddComponent<Walker>();
        walker->gain = gain;
        // Both callbacks look up the walker through the fixture when they are called, so the
        // member must point to the replay's walker before the first Step.
        player = std::make_unique<ReplayPlayer>(*replayRuntime, replay, [this] { return HashOf(*walker); }, [this](const std::string& line) {
            if (line == "speed 3") walker->speed = 3;
        });
        // Step returns false at the end of the recording, and also after the first hash that does
        // not match.
        while (player->Step()) {}
        return player.get();
    }

    fs::path file;
    std::string recordedHash;
    // Qualified, because inside this class the plain name means the method Replay.
    Engine::Replay replay;
    std::unique_ptr<Runtime> replayRuntime;
    // Owned by the replay runtime's world, so it is valid only while replayRuntime lives.
    Walker* walker = nullptr;
    std::unique_ptr<ReplayPlayer> player;

    void TearDown() override {
        // The player was built on the runtime and goes before it.
        player.reset();
        replayRuntime.reset();
    }
};

TEST_F(ReplayRunTest, AReplayRunsTheRecordedFramesAndMeetsEveryHash) {
    Record();
    const ReplayPlayer& p = *Replay();
    EXPECT_TRUE(p.Over());
    EXPECT_FALSE(p.Mismatch().has_value());
    EXPECT_EQ(p.FramesRun(), 40);
    EXPECT_EQ(p.HashesChecked(), 4);  // frames 10, 20, 30 and 40
    EXPECT_EQ(HashOf(*walker), recordedHash);
    EXPECT_EQ(Screen::Width(), 2000);
    EXPECT_EQ(Input::ControllerCount(), 1);
    // A, the stick and the key 2 were never let go in the recording, so they still read as held
    // after frame 40; losing the focus at frame 33 did not release the key.
    EXPECT_TRUE(Input::GetPadButton(PadButton::A));
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftX), -0.5f);
    EXPECT_TRUE(Input::GetKey(Key::Digit2));
    EXPECT_TRUE(Input::WindowFocused());
    EXPECT_TRUE(replay.complete);
    // The list counts from 0, so index 6 is frame 7, the first long one. The comparison is exact
    // because the file keeps floats without loss.
    EXPECT_EQ(replay.deltas[6], 0.05f);
    EXPECT_EQ(replay.deltas[7], 1.0f / 60.0f);
    ASSERT_EQ(replay.header.store.size(), 2u);
    EXPECT_EQ(replay.header.store[1].key, "Name with space");
    EXPECT_EQ(replay.header.store[1].value, " two  words ");
}

TEST_F(ReplayRunTest, AChangedSimulationStopsAtTheFirstHashAfterTheChangeNamingThePart) {
    Record();
    // Frames 3 to 10 last 7/60 + 0.05 = 0.1667 s together, which moves the walker 0.18, or 0.1818
    // with this gain. The difference of 0.0018 is more than one rounding step, so the hash at
    // frame 10 must differ.
    const ReplayPlayer& p = *Replay(1.01f);
    ASSERT_TRUE(p.Mismatch().has_value());
    EXPECT_EQ(p.Mismatch()->frame, 10);  // the walker moves from frame 3; the first hash is at 10
    EXPECT_EQ(p.Mismatch()->parts, (std::vector<std::string>{"move"}));
    EXPECT_EQ(p.FramesRun(), 10);
}

TEST_F(ReplayRunTest, TheFileHoldsEachKindOfLineAtItsFrame) {
    Record();
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    // The delta line starts at frame 4: three frames of 1/60 s, the long frame 7, then frame 8.
    // The leading newline before hash and end ties them to the start of a line, and the hash value
    // itself is left open.
    for (const char* line : {"seed 7\n", "hash-every 10\n", "store Name\\x20with\\x20space string \\x20two  words\\x20\n", "---\n",
                             "delta 4 0.016666668*3 0.05 0.016666668\n", "screen 1 1080 1920\n", "pointer 3 down 0 540.5 100.25\n",
                             "key 8 down space\n", "key 9 up space\n", "console 15 speed 3\n", "text 20 a b\\n\n", "scroll 22 -1.5\n", "pointer 25 up 0 541 100\n",
                             "screen 30 2000 1000\n", "controller 11 connected\n", "pad 12 down a\n", "axis 13 leftx -0.5\n", "key 14 down 2\n",
                             "focus 33 lost\n", "focus 35 gained\n", "\nhash 10 ", "\nend 40\n"})
        EXPECT_NE(s.find(line), std::string::npos) << line << " is not in\n" << s;
}

TEST(ReplayFormat, WhatDoesNotReadIsReportedWithItsLine) {
    const std::string head = "quorrin-replay 1\nversion 1\ncontent c\n---\n";
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {"", "empty; not a replay file"},
        {"hello 1\n", "r:1: not a replay file"},
        {"quorrin-replay 2\n", "r:1: replay format 2 is not known here"},
        {"quorrin-replay 1\nversion 1\ncontent c\n", "the header does not end"},
        {"quorrin-replay 1\ncontent c\n---\n", "lacks the version or the content hash"},
        {head + "delta 2 0.1\n", "r:5: the deltas go on from frame 1, not 2"},
        {head + "delta 1 0.1*0\n", "r:5: a run of deltas counts 1 or more frames"},
        {head + "delta 1 fast\n", "r:5: a delta must be a number, not 'fast'"},
        {head + "key 1 down enter\n", "r:5: unknown key 'enter'"},
        {head + "pointer 0 down 0 1 2\n", "r:5: frames count from 1"},
        {head + "text 1 \\q\n", "bad escape"},
        {head + "scroll 1 up\n", "r:5: the wheel steps must be a number, not 'up'"},
        {head + "delta 1 0.1\nend 2\n", "r:6: the end line counts 2 frames, the deltas 1"},
        {head + "delta 1 0.1\nend 1\nkey 1 up space\n", "r:7: nothing may follow the end line"},
        {head + "jump 1\n", "r:5: unknown line 'jump'"},
        {head + "pad 1 down z\n", "r:5: unknown pad button 'z'"},
        {head + "axis 1 leftx 1.5\n", "r:5: an axis lies from -1 to 1"},
        {head + "controller 1 gained\n", "r:5: a controller line says connected or disconnected, not 'gained'"},
        {head + "focus 1 on\n", "r:5: a focus line says gained or lost, not 'on'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // The second argument stands where a file name would, so messages begin with "r:" and
            // the line number.
            ParseReplay(c.text, "r");
            ADD_FAILURE() << "no error";
        } catch (const ParseError& e) {
            // The expected text is only looked for inside the message, so a case may give just the
            // part that matters.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ReplayFormat, EscapedTextAndFloatsReadBackExactly) {
    for (const std::string& text : {std::string(" lead"), std::string("trail "), std::string("a\\b"), std::string("tab\tnew\nline"),
                                    std::string("\x01\x7f"), std::string("héllo wörld")})
        EXPECT_EQ(ReplayText::Unescape(ReplayText::Escape(text)), text);
    // Values that decimal text easily loses: fractions with no exact binary form, a very small one
    // and one close to the largest float.
    for (float f : {0.1f, 1.0f / 60.0f, 540.5f, 1e-7f, 3.4e38f}) {
        InputEvent e;
        e.kind = InputEvent::Kind::PointerMove;
        e.position = {f, -f};
        // Frame 1 is the lowest the format accepts. The line is written by EventLine and read by
        // the parser, so both directions are tested together.
        const Engine::Replay r = ParseReplay("quorrin-replay 1\nversion 1\ncontent c\n---\n" + ReplayText::EventLine(1, e), "r");
        ASSERT_EQ(r.events.size(), 1u);
        EXPECT_EQ(r.events[0].second.position.x, f);
        EXPECT_EQ(r.events[0].second.position.y, -f);
    }
}

}  // namespace
