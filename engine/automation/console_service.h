#pragma once
// The console attached to a runtime's input and output (runtime.Service<ConsoleService>()): lines
// arrive through a LineReader, commands execute on the main thread between frames, and each answer
// is written as one line and flushed at once.
//
//   RunDriven  headless: the loop waits for commands and steps only when one asks (step,
//              screenshot), so that a run is the same every time.
//   Follow     beside a loop that runs by itself (a window): the lines that arrived execute in the
//              EndOfFrame phase of each frame, after the world's end-of-frame work and before the
//              frame is drawn; a command that waits for frames holds back the lines after it.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/automation/console.h"
#include "engine/automation/line_reader.h"
#include "engine/core/fwd.h"

namespace Engine::Automation {

class ConsoleService {
public:
    explicit ConsoleService(Runtime& runtime);
    ~ConsoleService();
    ConsoleService(const ConsoleService&) = delete;
    ConsoleService& operator=(const ConsoleService&) = delete;

    Console& GetConsole() { return _console; }

    /// Executes every line of `input` in turn, running frames only when a command asks; returns
    /// once quit was asked (by a command or by the loop), the input has ended, or `interrupted`
    /// (polled while waiting for input; may be empty) returns true. Must be called between frames.
    void RunDriven(LineReader& input, std::ostream& output, const std::function<bool()>& interrupted = {});
    /// The same on standard input and standard output.
    void RunDriven(const std::function<bool()>& interrupted = {});

    /// From the next frame on, executes the lines of `input` between frames (see above). Throws
    /// InvalidOperationError when already following; `output` must outlive the following.
    void Follow(std::unique_ptr<LineReader> input, std::ostream& output);
    /// The same on standard input and standard output.
    void Follow();
    /// Stops executing lines and stops the reader; a command still waiting gets no answer.
    void StopFollowing();
    bool IsFollowing() const { return _input != nullptr; }

    /// Answers written since the service was created.
    std::int64_t AnswersWritten() const { return _answers; }

private:
    void Pump();
    void Write(std::ostream& out, const std::string& answer);
    /// The answer to a line past LineReader::kMaxLine: one error for the whole line.
    static std::string TooLongAnswer();

    Runtime& _runtime;
    Console _console;
    std::unique_ptr<LineReader> _input;
    std::ostream* _output = nullptr;
    std::uint64_t _handler = 0;
    std::int64_t _answers = 0;
};

}  // namespace Engine::Automation
