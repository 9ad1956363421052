/*
 * Feeds lines from a LineReader to the console and writes the answers to a stream, in one of two
 * modes. RunDriven blocks on the input and lets the console run whatever frames a command needs.
 * Follow hooks Pump to the end of each frame of a loop that runs anyway, and StopFollowing undoes
 * that. In both modes a line is answered before the next one is started, so answers keep the order
 * of the input.
 */
#include "engine/automation/console_service.h"

#include <unistd.h>

#include <iostream>

#include "engine/core/errors.h"
#include "engine/core/main_loop.h"

namespace Engine::Automation {

ConsoleService::ConsoleService(Runtime& runtime) : _runtime(runtime), _console(runtime) {}

ConsoleService::~ConsoleService() {
    // Services go before the main loop at runtime teardown, so the handler can still be removed.
    StopFollowing();
}

std::string ConsoleService::TooLongAnswer() {
    return "error: the line is longer than " + std::to_string(LineReader::kMaxLine) + " bytes; it was skipped whole";
}

void ConsoleService::Write(std::ostream& out, const std::string& answer) {
    if (answer.empty()) return;  // blank lines and comments have no answer
    out << answer << '\n';
    // Flushing each answer lets a program at the other end of a pipe read it before sending its
    // next command.
    out.flush();
    ++_answers;
}

void ConsoleService::RunDriven(LineReader& input, std::ostream& output, const std::function<bool()>& interrupted) {
    MainLoop& loop = _runtime.Loop();
    LineReader::Line line;
    while (!loop.QuitRequested() && !(interrupted && interrupted())) {
        // The 50 ms limit on the wait makes the loop come back to check for a quit or an
        // interruption while no input arrives.
        const auto got = input.WaitPop(line, std::chrono::milliseconds(50));
        if (got == LineReader::Wait::Ended) return;
        // An overlong line still gets an answer, but its text never reaches the console.
        if (got == LineReader::Wait::Got) Write(output, line.tooLong ? TooLongAnswer() : _console.RunLine(line.text));
    }
}

void ConsoleService::RunDriven(const std::function<bool()>& interrupted) {
    LineReader input(STDIN_FILENO);
    RunDriven(input, std::cout, interrupted);
}

void ConsoleService::Follow(std::unique_ptr<LineReader> input, std::ostream& output) {
    if (!input) throw ArgumentNullError("input");
    if (_input) throw InvalidOperationError("The console already follows an input; call StopFollowing first.");
    _input = std::move(input);
    // Only the address is kept, so the stream must outlive the following; the reader, by contrast,
    // is now owned here.
    _output = &output;
    _handler = _runtime.Loop().AddHandler(FramePhase::EndOfFrame, [this] { Pump(); });
}

void ConsoleService::Follow() { Follow(std::make_unique<LineReader>(STDIN_FILENO), std::cout); }

void ConsoleService::StopFollowing() {
    if (!_input) return;
    // The handler goes first, while its id is still known; the reader and stream that Pump uses
    // are dropped after it.
    _runtime.Loop().RemoveHandler(_handler);
    _handler = 0;
    _input.reset();
    _output = nullptr;
}

void ConsoleService::Pump() {
    if (!_input) return;
    // The pending command is settled before new lines are taken, because Start throws while one
    // waits. A command started in this frame's Pump gets its first Resume in the next frame's.
    if (_console.Waiting()) {
        auto answer = _console.Resume();
        if (!answer) return;
        Write(*_output, *answer);
    }
    LineReader::Line line;
    // Several lines can be answered in one frame. The quit test runs before each pop, so lines
    // queued behind a quit command are not executed.
    while (!_runtime.Loop().QuitRequested() && _input->TryPop(line)) {
        if (line.tooLong) {
            Write(*_output, TooLongAnswer());
            continue;
        }
        auto answer = _console.Start(line.text);
        if (!answer) return;  // waits for frames; the lines after it stay queued
        Write(*_output, *answer);
    }
}

}  // namespace Engine::Automation
