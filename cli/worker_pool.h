#pragma once
// Child processes of one program, a few at a time: the balance lab's workers (each an autoplay run of
// this same binary) and the chart tool. Arguments go straight to the program, never through a shell.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Quorrin::Cli {

struct ProcessResult {
    int exitCode = -1;  ///< -1: it did not exit normally (a signal), or could not be started
    std::string out, err;
};

/// Runs `program` once per argument list, at most `parallel` at a time, standard input from
/// /dev/null; calls `done(index, result)` on this thread as each one ends, in the order they end.
void RunProcesses(const std::string& program, const std::vector<std::vector<std::string>>& argumentLists, int parallel,
                  const std::function<void(std::size_t index, ProcessResult& result)>& done);

/// Runs one program in `folder` and waits for it.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder = "");

/// The absolute file of `name` found on PATH ("" when none), as a shell would find it.
std::string FindOnPath(const std::string& name);
/// This process's own executable.
std::string SelfExecutable();

}  // namespace Quorrin::Cli
