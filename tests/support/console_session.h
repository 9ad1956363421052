#pragma once
// Runs the real `quorrin play --headless --console` binary with a script on standard input and
// collects one answer line per command. Player data goes to a temporary folder of its own.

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

}  // namespace Testing
