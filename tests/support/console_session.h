#pragma once
// Runs the real `quorrin play --headless --console` binary with a script on standard input and
// collects one answer line per command (ConsoleSession), or drives it a command at a time
// (ConsoleProcess). Player data goes to a temporary folder of its own.

#include <filesystem>
#include <string>
#include <vector>

namespace Testing {

struct ConsoleRun {
    int exitCode = -1;
    std::vector<std::string> answers;
};

class ConsoleSession {
public:
    explicit ConsoleSession(std::string binary);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    /// One run of the binary with `script` on standard input and `extra` options after
    /// `play --headless --console --quiet`. Runs share the session's player data folder.
    ConsoleRun Play(const std::string& script, const std::vector<std::string>& extra = {});
    const std::filesystem::path& Folder() const { return _dir; }

private:
    std::string _binary;
    std::filesystem::path _dir;
};

/// One running `quorrin play --headless --console --quiet` (plus `extra`), driven a command at a time:
/// for what a finished script cannot show, such as a signal arriving between two commands.
class ConsoleProcess {
public:
    ConsoleProcess(const std::string& binary, const std::vector<std::string>& extra);
    /// Kills the process if it still runs.
    ~ConsoleProcess();
    ConsoleProcess(const ConsoleProcess&) = delete;
    ConsoleProcess& operator=(const ConsoleProcess&) = delete;

    /// Writes one command line and returns its answer line ("" when the output ended first).
    std::string Send(const std::string& command);
    /// Sends `signal` to the process.
    void Signal(int signal);
    /// Waits for the process to end: its exit code, or 128 + the signal that ended it.
    int Wait();

private:
    int _pid = -1;
    int _in = -1;   ///< the process's standard input
    int _out = -1;  ///< its standard output
    std::string _buffer;
};

}  // namespace Testing
