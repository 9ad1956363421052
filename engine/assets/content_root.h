#pragma once
// Where content lives: one process-wide folder, set by --content, else found from the executable:
// the installed layout beside it, a `content/` folder up its folder tree (a build tree), then the
// installed data folder the program was built for.

#include <string>

namespace Engine {

class ContentRoot {
public:
    /// The content folder (absolute). Unless Set() was called: `<executable folder>/<relative>` of
    /// SetInstalled, else the first `content/` folder found walking upward from the executable's
    /// folder, else the absolute folder of SetInstalled; throws ContentError naming every place
    /// looked at when none exists.
    static std::string Get();
    /// Overrides the folder for the whole process (the CLI's --content, tests' temporary folders).
    /// An empty text returns to the search from the executable.
    static void Set(const std::string& directory);
    /// Where an installed program keeps its content: `relativeToExecutable` from the executable's
    /// folder ("../share/quorrin/content", so a moved prefix keeps working) and the absolute folder
    /// compiled in. Either may be empty. Called once at start, before the first Get().
    static void SetInstalled(const std::string& relativeToExecutable, const std::string& absolute);
    /// The `content/` folder found upward from `start`, or "" when none.
    static std::string FindUpward(const std::string& start);

    /// Absolute file of a content path ("templates/bots/FastBot.json"). Paths that are absolute or
    /// climb out of the root ("../x") throw ContentError; so does a missing content folder.
    static std::string FileOf(const std::string& contentPath);
    /// True when `contentPath` is relative and stays inside the root (no "..", no root name).
    static bool IsInside(const std::string& contentPath);
    /// How a content path is shown in messages: the root's own folder name, then the path
    /// ("content/templates/bots/FastBot.json"). Throws ContentError when there is no content folder,
    /// so that the real cause is what gets reported.
    static std::string DisplayName(const std::string& contentPath);
    /// The content path of a file under the root, or "" when it lies outside.
    static std::string ContentPathOf(const std::string& file);
};

}  // namespace Engine
