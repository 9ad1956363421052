/*
 * Runs text commands against a runtime and turns results and standard exceptions into one-line
 * answers. Start passes the line to Execute, which finds the handler in the command table; the
 * handler returns either a finished answer or a wait condition with a deferred answer. Start
 * stores that pair in _wait and _then, and Resume tests it after each frame and lets Finish build
 * the answer. RunLine drives the same two steps with frames of its own. At most one command is
 * pending at a time.
 */
#include "engine/automation/console.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/automation/actions.h"
#include "engine/automation/values.h"
#include "engine/core/errors.h"
#include "engine/core/main_loop.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/storage/key_value_store.h"

namespace Engine::Automation {
namespace {

// Step's length check relies on this limit having seven digits; a larger limit needs that check
// changed too.
constexpr long kMaxStepFrames = 1'000'000;
constexpr double kMaxStepSeconds = 86'400;
// A capture that a drawing renderer has not delivered after this many frames will not come.
constexpr int kScreenshotFrames = 10;

// Runs of spaces and tabs count as one separator, and no empty word is produced, so handlers may
// use front() or back() on a word without checking.
std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) out.emplace_back(line.substr(start, i - start));
    }
    return out;
}

// Line endings are stripped at the back only, which lets a line that ends in CR LF match its
// command.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

// The text after the command word (paths and file names may hold spaces).
std::string RestAfterCommand(std::string_view line) {
    line = Trim(line);
    std::size_t i = 0;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    // Blanks inside the rest survive, unlike in SplitWords: "screenshot my shot.png" gives "my
    // shot.png".
    return std::string(Trim(line.substr(i)));
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
    return out;
}

}  // namespace

std::string Ok(const std::string& result) { return result.empty() ? "ok" : "ok " + result; }

std::string ErrorAnswer(std::string_view message) {
    std::string out = "error: ";
    // A line break in a message would look like the start of another answer to whoever reads line
    // by line.
    for (char c : message) out += (c == '\n' || c == '\r') ? ' ' : c;
    return out;
}

// One console command: its word, its usage line (the error a malformed line answers) and what runs it.
struct Console::Command {
    const char* name;
    const char* usage;
    Outcome (Console::*run)(const Words& words, const std::string& rest);
};

// The one list of commands: dispatch, help and the unknown-command error all read it.
const std::vector<Console::Command>& Console::CommandTable() {
    // Adding a row is enough for dispatch and help to know a command. The handlers repeat their
    // usage text in their own errors, so a changed usage line must be changed there as well.
    static const std::vector<Command> table{
        {"step", "step N (frames) or step Ss (seconds)", &Console::Step},
        {"click", "click [--direct] PATH", &Console::Click},
        {"pointer", "pointer down|move|up X Y", &Console::Pointer},
        {"key", "key down|up NAME", &Console::KeyCommand},
        {"type", "type TEXT", &Console::Type},
        {"get", "get NAME", &Console::Get},
        {"do", "do NAME [ARGS...]", &Console::Do},
        {"tree", "tree scene|ui", &Console::Tree},
        {"screenshot", "screenshot FILE", &Console::Screenshot},
        {"save", "save", &Console::Save},
        {"quit", "quit", &Console::Quit},
        {"help", "help [COMMAND]", &Console::Help},
    };
    return table;
}

const std::vector<std::string>& Console::Commands() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Command& c : CommandTable()) out.emplace_back(c.name);
        return out;
    }();
    return names;
}

Console::Console(Runtime& runtime) : _runtime(runtime) {}
Console::~Console() = default;

void Console::SetStepDelta(float seconds) {
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(seconds > 0 && seconds <= 1)) throw ArgumentOutOfRangeError("seconds", "A step delta lies in (0, 1] seconds.");
    _stepDelta = seconds;
}

std::string Console::RunLine(std::string_view line) {
    // Catches a frame handler calling back into RunLine, which would otherwise run a frame inside
    // a frame. It must come before the _wait test, since _wait is also set while RunLine's own
    // command is stepping.
    if (_running) return ErrorAnswer("the console is already running a command (RunLine was called from inside a frame)");
    if (_wait) return ErrorAnswer("a command started with Start still waits for frames");
    _running = true;
    // Start cannot throw its still-waiting error here, because _wait was tested above. An empty
    // optional means the frames below have to run.
    std::optional<std::string> answer = Start(line);
    while (!answer) {
        try {
            _runtime.Loop().RunFrame(_stepDelta);
        } catch (const std::exception& e) {
            // The frame stopped half-way; the session goes on from the next one.
            _wait = nullptr;
            _then = nullptr;
            answer = ErrorAnswer(fmt::format("frame {} failed: {}", _runtime.GetClock().frameCount, e.what()));
            break;
        }
        answer = Resume();
    }
    _running = false;
    return *answer;
}

std::optional<std::string> Console::Start(std::string_view line) {
    if (_wait) throw InvalidOperationError("A console command is still waiting for frames; call Resume after each frame until it answers.");
    Outcome outcome;
    try {
        outcome = Execute(line);
    } catch (const std::exception& e) {
        // Nothing has been stored in _wait yet, so a failed command leaves the console ready for
        // the next line.
        return ErrorAnswer(e.what());
    }
    if (!outcome.waitUntil) return outcome.answer;
    // The wait may already be over: if a quit has been requested, step answers at once without
    // running a frame.
    if (outcome.waitUntil()) return Finish(outcome.then);
    _wait = std::move(outcome.waitUntil);
    _then = std::move(outcome.then);
    return std::nullopt;
}

std::optional<std::string> Console::Resume() {
    if (!_wait) return std::nullopt;
    bool done = true;
    try {
        done = _wait();
    } catch (...) {
        // A failing wait ends it; Finish reports what the deferred answer finds.
    }
    if (!done) return std::nullopt;
    // The answer is moved out and the wait cleared before Finish runs, so the console is idle
    // again even when building the answer fails.
    auto then = std::move(_then);
    _wait = nullptr;
    _then = nullptr;
    return Finish(then);
}

std::string Console::Finish(const std::function<std::string()>& then) {
    try {
        return then();
    } catch (const std::exception& e) {
        return ErrorAnswer(e.what());
    }
}

Console::Outcome Console::Execute(std::string_view line) {
    line = Trim(line);
    // A default Outcome has an empty answer and no wait, which Start passes on as "".
    if (line.empty() || line.front() == '#') return {};
    // The trimmed line is not empty and does not begin with a blank, so w[0] exists.
    const Words w = SplitWords(line);
    for (const Command& c : CommandTable())
        if (w[0] == c.name) return (this->*c.run)(w, RestAfterCommand(line));
    throw ParseError("unknown command '" + w[0] + "' (commands: " + Joined(Commands()) + ")");
}

Console::Outcome Console::Get(const Words& w, const std::string&) {
    if (w.size() != 2) throw ParseError("usage: get NAME");
    return {Ok(_runtime.Service<Values>().Get(w[1]))};
}

Console::Outcome Console::Do(const Words& w, const std::string&) {
    if (w.size() < 2) throw ParseError("usage: do NAME [ARGS...]");
    // The size check above keeps begin() + 2 within the vector; "do NAME" alone passes an empty
    // argument list.
    return {Ok(_runtime.Service<Actions>().Run(w[1], Words(w.begin() + 2, w.end())))};
}

Console::Outcome Console::Save(const Words& w, const std::string&) {
    if (w.size() != 1) throw ParseError("usage: save");
    // Save reports failure by its return value, so it is turned into an exception to reach the
    // caller as an error answer.
    if (!KeyValueStore::Current().Save()) throw Error("the save failed; the previous save is kept (the log names the cause)");
    return {Ok()};
}

Console::Outcome Console::Quit(const Words& w, const std::string&) {
    if (w.size() != 1) throw ParseError("usage: quit");
    // This only asks; the answer is returned first, and the loops that poll QuitRequested stop
    // afterwards.
    _runtime.Loop().RequestQuit();
    return {Ok()};
}

Console::Outcome Console::Help(const Words& w, const std::string&) {
    if (w.size() > 2) throw ParseError("usage: help [COMMAND]");
    if (w.size() == 2) {
        for (const Command& c : CommandTable())
            if (w[1] == c.name) return {Ok(std::string("usage: ") + c.usage)};
        throw KeyNotFoundError("unknown command '" + w[1] + "' (commands: " + Joined(Commands()) + ")");
    }
    // Read from the registries when asked, so whatever the game registered is listed.
    return {Ok("commands: " + Joined(Commands()) + "; values: " + Joined(_runtime.Service<Values>().Names()) +
               "; actions: " + Joined(_runtime.Service<Actions>().Names()))};
}

Console::Outcome Console::Step(const Words& w, const std::string&) {
    if (w.size() != 2) throw ParseError("usage: step N (frames) or step Ss (seconds)");
    const std::string& arg = w[1];
    Clock& clock = _runtime.GetClock();
    MainLoop& loop = _runtime.Loop();
    Outcome out;
    // A trailing 's' selects seconds: "2s" parses "2", while a lone "s" leaves an empty text that
    // ParseNumber rejects.
    if (arg.back() == 's') {
        const double seconds = ParseNumber(arg.substr(0, arg.size() - 1), "the step duration");
        if (!(seconds > 0 && seconds <= kMaxStepSeconds))
            throw ArgumentOutOfRangeError("seconds", fmt::format("A step lasts more than 0 and at most {} seconds.", kMaxStepSeconds));
        // Real time, so that a paused game (time scale 0) still steps; the tolerance absorbs the
        // float frame deltas adding up to a hair under the target.
        const double target = clock.realTime + seconds - 1e-6;
        // The lambdas outlive this call, so they capture the runtime's clock and loop by reference
        // and the target by value. Testing for a quit keeps the wait from hanging once frames stop
        // advancing.
        out.waitUntil = [&clock, &loop, target] { return clock.realTime >= target || loop.QuitRequested(); };
    } else {
        const bool digits = arg.find_first_not_of("0123456789") == std::string::npos;
        // At most seven digits reach stol, so it cannot overflow. Anything else becomes -1 and
        // fails the range check below, including "00000001" with its eight characters.
        const long frames = digits && arg.size() <= 7 ? std::stol(arg) : -1;
        if (frames < 1 || frames > kMaxStepFrames)
            throw ArgumentOutOfRangeError("frames", fmt::format("step takes a whole number of frames from 1 to {}, or seconds as in 'step 2s' (got '{}').", kMaxStepFrames, arg));
        // At frame 100, "step 3" waits for frame 103.
        const std::int64_t target = clock.frameCount + frames;
        out.waitUntil = [&clock, &loop, target] { return clock.frameCount >= target || loop.QuitRequested(); };
    }
    // The clock is read when the wait ends, so a step cut short by a quit reports the frame it
    // really reached.
    out.then = [&clock] { return Ok(fmt::format("frame={} time={}", clock.frameCount, FormatNumber(clock.gameTime))); };
    return out;
}

Console::Outcome Console::Screenshot(const Words&, const std::string& file) {
    if (file.empty()) throw ParseError("usage: screenshot FILE");
    // The renderer's backend comes up with the first frame drawn after the window opened, so the
    // window is what tells whether a frame will be drawn.
    Renderer* renderer = _runtime.FindService<Renderer>();
    Platform* platform = _runtime.FindService<Platform>();
    if (!renderer || !platform || !platform->GetWindow())
        throw InvalidOperationError("screenshot needs a window or the offscreen renderer, and this run draws nothing (drop --headless; without a display set SDL_VIDEODRIVER=offscreen)");
    // The request has to precede the wait, because the wait treats a capture that is no longer
    // pending as delivered.
    renderer->CaptureNextFrame();
    Clock& clock = _runtime.GetClock();
    MainLoop& loop = _runtime.Loop();
    const std::int64_t giveUp = clock.frameCount + kScreenshotFrames;
    Outcome out;
    out.waitUntil = [renderer, platform, &clock, &loop, giveUp] {
        // Besides delivery, a closed window, the frame limit or a quit ends the wait. The renderer
        // and platform pointers are used in later frames, so both services must live until then.
        return !renderer->CapturePending() || !platform->GetWindow() || clock.frameCount >= giveUp || loop.QuitRequested();
    };
    out.then = [renderer, file] {
        // The wait does not say why it ended, so the capture itself is checked: still pending or
        // empty means there is no picture to write.
        if (renderer->CapturePending() || renderer->LastCapture().Empty()) throw InvalidOperationError("no frame was drawn, so no screenshot was written");
        const auto& image = renderer->LastCapture();
        image.WritePng(file);
        return Ok(fmt::format("{}x{} {}", image.Width(), image.Height(), file));
    };
    return out;
}

}  // namespace Engine::Automation
