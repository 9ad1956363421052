#pragma once
// Running the quorrin binary as a user does: its exit code, standard output and standard error
// apart, in a folder of the test's choosing; and temporary folders holding a copy of the content.

#include <filesystem>
#include <string>

namespace CliTest {

/// The binary under test: $QUORRIN_BINARY when set (the same tests against another build, such as
/// the release one), else the one built beside these tests.
std::string Binary();

struct Result {
    int exitCode = -1;  ///< -1 when the process did not exit normally
    std::string out, err;
};

/// Runs `environment 'binary' args` in `folder` (the current one when empty), standard input from
/// /dev/null. `environment` is put before the command as it stands ("NO_COLOR=1", "env -u DISPLAY").
Result Quorrin(const std::string& args, const std::string& environment = "", const std::string& binary = Binary(),
           const std::filesystem::path& folder = {});

/// `path` quoted for the shell.
std::string Quoted(const std::filesystem::path& path);
std::string ReadText(const std::filesystem::path& path);

/// A temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return _path; }
    /// A copy of the repository's content at Path()/content, with `from` replaced by `to` (once)
    /// in `file` when `file` is given. Returns the copy's folder.
    std::filesystem::path CopyContent(const std::string& file = "", const std::string& from = "", const std::string& to = "") const;

private:
    std::filesystem::path _path;
};

}  // namespace CliTest
