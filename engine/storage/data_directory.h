#pragma once
// Where player data lives: $XDG_DATA_HOME/quorrin/, else ~/.local/share/quorrin/, unless a process-wide
// override is set (the CLI's --data-dir; tests use temporary folders).

#include <string>

namespace Engine {

class DataDirectory {
public:
    /// The folder (not created here).
    static std::string Get();
    /// Overrides the folder for the process; "" returns to the default.
    static void Set(const std::string& directory);
    /// The player's store file inside the folder.
    static std::string StoreFile() { return Get() + "/player.db"; }
};

}  // namespace Engine
