#pragma once
// What the sub-commands share: the exit codes, the program-wide --content option, and the command
// the parser chose, which main runs once parsing is over (so every option has been read, wherever
// on the line it stood).

#include <functional>
#include <memory>
#include <string>

namespace CLI {
class App;
class Validator;
}  // namespace CLI
namespace Engine { class FileSink; }

namespace Quorrin::Cli {

/// The process exit codes of every sub-command (README: "Exit codes").
enum ExitCode : int {
    kExitOk = 0,
    kExitFailed = 1,    ///< the run failed: content that does not load, a failed start, problems found by a check
    kExitUsage = 2,     ///< the command line is wrong; the usage of the command concerned is printed
    kExitNoWindow = 3,  ///< no window could be opened (no display, no video driver, no OpenGL 3.3)
};

/// Set by a sub-command's parse callback; main runs it after parsing.
std::function<int()>& ChosenCommand();

/// Adds --content DIR to `command`. Every level has it, so that `quorrin --content D content check`,
/// `quorrin content --content D check` and `quorrin content check --content D` all work.
void AddContentOption(CLI::App& command);

/// A check for a whole number of at least `min`, with a message in words ("must be 1 or more")
/// instead of CLI11's range up to the largest double.
CLI::Validator AtLeast(long min);

/// A failure that stops the command: "quorrin: <text>" on standard error, and in the log file when
/// one was given, in every build (this is the error report release builds still make, not logging).
void ReportFailure(const std::string& text);
/// Where ReportFailure also writes (play's --log-file); nullptr: nowhere else.
void SetFailureLogFile(std::shared_ptr<Engine::FileSink> file);

}  // namespace Quorrin::Cli
