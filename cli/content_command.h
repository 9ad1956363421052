#pragma once
// `quorrin content check [--fix]`: every JSON asset loaded and validated, and the balance tables
// read, range-checked and compared with the resources imported from them.

namespace CLI { class App; }

namespace Quorrin::Cli {

struct ContentOptions {
    bool fix = false;  ///< write the validators' corrections back to the files
};

/// Adds the `content` sub-command with `check` under it.
void AddContentCommand(CLI::App& app, ContentOptions& options);
/// Prints every issue on standard error and a summary on standard output; 0 when nothing is
/// wrong, 1 otherwise.
int RunContentCheck(const ContentOptions& options);

}  // namespace Quorrin::Cli
