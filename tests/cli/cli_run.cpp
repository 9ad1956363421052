/*
 * Runs a binary through the shell, sending its two output streams to files that are read back into
 * a Result. Those files sit in a TempFolder that lasts for one call. Tests needing altered content
 * keep their own TempFolder, where CopyContent edits a copy and leaves the source tree alone.
 */
#include "tests/cli/cli_run.h"


#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace CliTest {

namespace fs = std::filesystem;

std::string Binary() {
    const char* other = std::getenv("QUORRIN_BINARY");
    return other && *other ? std::string(other) : std::string(QUORRIN_BINARY);
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Result Quorrin(const std::string& args, const std::string& environment, const std::string& binary, const fs::path& folder) {
    TempFolder capture;
    const fs::path out = capture.Path() / "out.txt", err = capture.Path() / "err.txt";
    std::string command = environment + " " + Quoted(binary) + " " + args + " > " + Quoted(out) + " 2> " + Quoted(err) + " < /dev/null";
    // If cd fails, && skips the binary: exitCode is then cd's failure status, and both texts are
    // empty because no capture file was made.
    if (!folder.empty()) command = "cd " + Quoted(folder) + " && " + command;
    const int status = std::system(command.c_str());
    Result r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadText(out);
    r.err = ReadText(err);
    return r;
}

TempFolder::TempFolder() {
    std::random_device rd;
    _path = fs::temp_directory_path() / ("quorrin-cli-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    fs::create_directories(_path);
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(_path, ec);
}

fs::path TempFolder::CopyContent(const std::string& file, const std::string& from, const std::string& to) const {
    const fs::path root = _path / "content";
    // With no overwrite option, a second call on the same object throws on the files already
    // there.
    fs::copy(fs::path(QUORRIN_SOURCE_DIR) / "content", root, fs::copy_options::recursive);
    if (!file.empty()) {
        std::string text = ReadText(root / file);
        const auto at = text.find(from);
        // Throwing keeps a test from running on unedited content.
        if (at == std::string::npos) throw std::runtime_error(from + " is not in " + file);
        text.replace(at, from.size(), to);
        std::ofstream(root / file, std::ios::binary | std::ios::trunc) << text;
    }
    return root;
}

}  // namespace CliTest
