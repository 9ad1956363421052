#pragma once
// Where content lives: one process-wide folder, found next to the executable or set by --content.

#include <string>

namespace Engine {

class ContentRoot {
public:
    /// The content folder (absolute). Unless Set() was called, the first `content/` folder found
    /// walking upward from the executable's folder; throws ContentError when there is none.
    static std::string Get();
    /// Overrides the folder for the whole process (the CLI's --content, tests' temporary folders).
    /// An empty text returns to the search next to the executable.
    static void Set(const std::string& directory);
    /// The `content/` folder found upward from `start`, or "" when none.
    static std::string FindUpward(const std::string& start);

    /// Absolute file of a content path ("templates/bots/Fast.json"). Paths that are absolute or climb
    /// out of the root ("../x") throw ContentError.
    static std::string FileOf(const std::string& contentPath);
    /// How a content path is shown in messages: the root's own folder name, then the path
    /// ("content/templates/bots/Fast.json").
    static std::string DisplayName(const std::string& contentPath);
    /// The content path of a file under the root, or "" when it lies outside.
    static std::string ContentPathOf(const std::string& file);
};

}  // namespace Engine
