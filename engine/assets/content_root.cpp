/*
 * Finds the content folder and converts between content paths and file names. Get takes the
 * override from Set first, then a cached result, then searches; FileOf, DisplayName and
 * ContentPathOf all go through it. One mutex guards the shared strings, and the path functions
 * take no lock themselves.
 */
#include "engine/assets/content_root.h"

#include <filesystem>
#include <mutex>

#include "engine/assets/content_error.h"

namespace fs = std::filesystem;

namespace Engine {
namespace {

std::mutex g_mutex;
std::string g_override;
std::string g_found;  // cached result of the search from the executable
std::string g_installedRelative, g_installedAbsolute;

std::string ExecutableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // Without a readable link the search starts from the working directory.
    return ec ? fs::current_path().string() : exe.parent_path().string();
}

// Judges the text alone, part by part: "a/../b.json" is refused although it ends up inside, while
// "a..b.json" is accepted.
bool IsSafeRelative(const fs::path& p) {
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

std::string ContentRoot::FindUpward(const std::string& start) {
    std::error_code ec;
    for (fs::path dir = fs::absolute(start, ec); !dir.empty(); dir = dir.parent_path()) {
        fs::path candidate = dir / "content";
        if (fs::is_directory(candidate, ec)) return candidate.lexically_normal().string();
        // The parent of "/" is "/" itself, so without this the walk would not end.
        if (dir == dir.parent_path()) break;
    }
    return {};
}

std::string ContentRoot::Get() {
    std::lock_guard lock(g_mutex);
    if (!g_override.empty()) return g_override;
    if (!g_found.empty()) return g_found;
    const fs::path exe = ExecutableFolder();
    std::error_code ec;
    // The installed layout first: a build tree has no such folder, and an install must not pick up
    // a stray content/ folder higher up (/usr/content, /tmp/content).
    std::string looked;
    if (!g_installedRelative.empty()) {
        const fs::path installed = (exe / g_installedRelative).lexically_normal();
        if (fs::is_directory(installed, ec)) return g_found = installed.string();
        looked += installed.string() + ", ";
    }
    // An empty result does not count as cached, so a later Get searches again.
    g_found = FindUpward(exe.string());
    if (!g_found.empty()) return g_found;
    looked += "content/ in " + exe.string() + " and the folders above it";
    if (!g_installedAbsolute.empty()) {
        if (fs::is_directory(g_installedAbsolute, ec)) return g_found = fs::path(g_installedAbsolute).lexically_normal().string();
        looked += ", " + g_installedAbsolute;
    }
    // The file stays empty because DisplayName calls Get, which would lock g_mutex a second time
    // on this thread.
    throw ContentError("", "", "no content folder found (looked in " + looked + "); pass --content DIR");
}

void ContentRoot::SetInstalled(const std::string& relativeToExecutable, const std::string& absolute) {
    std::lock_guard lock(g_mutex);
    g_installedRelative = relativeToExecutable;
    g_installedAbsolute = absolute;
    // The cached folder was found under the former settings; clearing it makes the next Get
    // without an override search again.
    g_found.clear();
}

void ContentRoot::Set(const std::string& directory) {
    std::lock_guard lock(g_mutex);
    if (directory.empty()) { g_override.clear(); return; }
    std::error_code ec;
    // Made absolute now, so a later change of the working directory does not move the root.
    g_override = fs::absolute(directory, ec).lexically_normal().string();
    while (g_override.size() > 1 && g_override.back() == '/') g_override.pop_back();
}

bool ContentRoot::IsInside(const std::string& contentPath) { return IsSafeRelative(fs::path(contentPath)); }

std::string ContentRoot::FileOf(const std::string& contentPath) {
    if (!IsSafeRelative(fs::path(contentPath)))
        throw ContentError(DisplayName(contentPath), "", "not a path inside the content folder");
    return (fs::path(Get()) / contentPath).string();
}

std::string ContentRoot::DisplayName(const std::string& contentPath) {
    return fs::path(Get()).filename().string() + "/" + contentPath;
}

std::string ContentRoot::ContentPathOf(const std::string& file) {
    std::error_code ec;
    // With the root /srv/content, /srv/content/a/b.json gives "a/b.json", while /srv/x.json gives
    // "../x.json", which is refused and becomes "".
    fs::path rel = fs::absolute(file, ec).lexically_normal().lexically_relative(Get());
    return IsSafeRelative(rel) ? rel.generic_string() : std::string();
}

}  // namespace Engine
