#pragma once
// `quorrin content check [--fix]`, and the --content DIR option that sets the content folder for
// every sub-command.

#include <string>

namespace CLI { class App; }

namespace Quorrin::Cli {

struct ContentOptions {
    bool fix = false;  ///< write the validators' corrections back to the files
};

/// Adds the `content` sub-command and the program-wide --content option.
void AddContentCommand(CLI::App& app, ContentOptions& options);
/// Prints every issue and a summary; 0 when nothing is wrong, 1 otherwise.
int RunContentCheck(const ContentOptions& options);

}  // namespace Quorrin::Cli
