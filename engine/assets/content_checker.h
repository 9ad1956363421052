#pragma once
// `quorrin content check`: loads every JSON asset under the content root, reports every error and
// runs the registered validators; with `fix`, fields the validators changed are written back into
// their files (other keys of the files are kept).

#include <string>
#include <vector>

namespace Engine {

struct ContentIssue {
    enum class Kind {
        LoadError,     ///< the file does not load (ContentError)
        Error,         ///< a validator reported an error
        Warning,       ///< a validator reported a warning (not a failure)
        NeedsFix,      ///< a validator changed fields; run with --fix to write them
        Fixed,         ///< changed fields were written back
    };
    Kind kind = Kind::LoadError;
    std::string file;  ///< content path
    std::string text;  ///< the whole line to print
};

struct ContentCheckReport {
    std::vector<ContentIssue> issues;
    int filesChecked = 0;
    /// True when nothing is wrong: no load error, no validation error, no change left unwritten.
    bool Ok() const;
    int Count(ContentIssue::Kind kind) const;
};

class AssetDatabase;

class ContentChecker {
public:
    /// Checks every ".json" file under ContentRoot::Get(), in path order, loading them into a
    /// database of its own.
    static ContentCheckReport Run(bool fix);
    /// The same, loading into `db`: a game checking its content at start keeps what the check loaded,
    /// so its own loads find the assets there instead of reading them again. Content that passes is
    /// left unchanged by the checks (a check that changes a field fails the report).
    static ContentCheckReport Run(bool fix, AssetDatabase& db);
};

}  // namespace Engine
