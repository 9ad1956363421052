#pragma once
// The automation console: executes one command line against the current runtime and answers one
// line, "ok", "ok <result>" or "error: <message>". A bad command never stops the session. The
// grammar is documented in the README's Console section; in short:
//
//   step N | step Ss           run N frames, or the frames that cover S seconds of real time
//   click [--direct] PATH      press and release pointer 0 at the centre of the widget at a UI path
//                              ("Canvas/Panel/Play") through the event system, over two frames; with
//                              --direct, deliver the click straight to the widget without a frame
//   pointer down|move|up X Y   pointer 0 at screen pixels (origin bottom-left)
//   key down|up NAME           space, return, escape, ...
//   type TEXT                  text typed into the input field being edited, over one frame
//   get NAME                   a registered value (Automation::Values)
//   do NAME [ARGS...]          a registered action (Automation::Actions)
//   tree scene | tree ui       the scene graph or the UI trees as one line of JSON
//   screenshot FILE            the next drawn frame as PNG (needs a window or offscreen renderer)
//   save                       KeyValueStore::Current().Save()
//   quit                       asks the main loop to quit
//   help [COMMAND]             every command, value and action; or one command's usage
//
// Commands that need frames to pass (step, click, type, screenshot) can run two ways. RunLine runs
// those frames itself with a fixed delta (a headless run driven only by the console, and tests).
// Start/Resume leave the frames to a loop that runs anyway (beside a window): Start returns nothing
// while the command waits, and Resume, called after each frame, returns the answer once the wait is
// over.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fwd.h"
#include "engine/core/math.h"

namespace Engine {
struct PointerClickReceiver;
}

namespace Engine::Automation {

class Console {
public:
    /// The console of a runtime; the runtime must outlive it.
    explicit Console(Runtime& runtime);
    ~Console();
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    /// Executes a line and returns its answer, first running any frames it waits for (each of
    /// StepDelta() seconds; fewer when the loop is asked to quit). "" for a blank line or a comment
    /// (a line starting with '#'). Must be called between frames, never from a frame handler.
    std::string RunLine(std::string_view line);

    /// Starts a line: its answer, or nothing when it waits for frames (then call Resume after each
    /// frame). Throws InvalidOperationError while a previous command still waits.
    std::optional<std::string> Start(std::string_view line);
    /// After a frame: the waiting command's answer once its wait is over, else nothing. Nothing
    /// either when no command waits.
    std::optional<std::string> Resume();
    /// True while a started command waits for frames.
    bool Waiting() const { return static_cast<bool>(_wait); }

    /// Frame delta RunLine steps with, in seconds (default 1/60); throws ArgumentOutOfRangeError
    /// unless 0 < delta <= 1.
    float StepDelta() const { return _stepDelta; }
    void SetStepDelta(float seconds);

    /// The command words the console knows, in the order help lists them.
    static const std::vector<std::string>& Commands();

private:
    struct Command;
    static const std::vector<Command>& CommandTable();
    // What a command produced: its answer, or a wait and the answer that follows it.
    struct Outcome {
        Outcome() = default;
        Outcome(std::string ready) : answer(std::move(ready)) {}
        std::string answer;
        std::function<bool()> waitUntil;
        std::function<std::string()> then;
    };
    using Words = std::vector<std::string>;

    // Each command's handler takes the words of the line and the text after the command word.
    Outcome Execute(std::string_view line);
    Outcome Step(const Words& w, const std::string& rest);
    Outcome Click(const Words& w, const std::string& rest);
    Outcome Pointer(const Words& w, const std::string& rest);
    Outcome KeyCommand(const Words& w, const std::string& rest);
    Outcome Type(const Words& w, const std::string& rest);
    Outcome Get(const Words& w, const std::string& rest);
    Outcome Do(const Words& w, const std::string& rest);
    Outcome Tree(const Words& w, const std::string& rest);
    Outcome Screenshot(const Words& w, const std::string& rest);
    Outcome Save(const Words& w, const std::string& rest);
    Outcome Quit(const Words& w, const std::string& rest);
    Outcome Help(const Words& w, const std::string& rest);
    // The click as the event system delivers a release over the press target, without a frame.
    std::string ClickDirect(SceneObject& target, PointerClickReceiver& receiver);
    // A press of pointer 0 at `at`, released one frame later; answers once the release frame ran.
    Outcome Press(SceneObject& target, const std::string& path, Vec2 at);
    // Runs a deferred answer, turning a failure into an error answer.
    static std::string Finish(const std::function<std::string()>& then);

    Runtime& _runtime;
    float _stepDelta = 1.0f / 60.0f;
    std::function<bool()> _wait;
    std::function<std::string()> _then;
    bool _running = false;
};

/// "ok" or "ok <result>".
std::string Ok(const std::string& result = {});
/// "error: <message>", on one line (line breaks in the message become spaces).
std::string ErrorAnswer(std::string_view message);

}  // namespace Engine::Automation
