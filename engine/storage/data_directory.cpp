#include "engine/storage/data_directory.h"

#include <cstdlib>
#include <mutex>

namespace Engine {
namespace {
std::mutex g_mutex;
std::string g_override;
}  // namespace

std::string DataDirectory::Get() {
    std::lock_guard lock(g_mutex);
    if (!g_override.empty()) return g_override;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/quorrin";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quorrin";
    return ".quorrin";  // no home at all: next to where the game runs
}

void DataDirectory::Set(const std::string& directory) {
    std::lock_guard lock(g_mutex);
    g_override = directory;
}

}  // namespace Engine
