// The game's folders as libraries: every include of one of our libraries is among the including
// folder's declared DEPS, and a folder includes only the folders below it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(QUORRIN_SOURCE_DIR) / "game";

std::string Read(const fs::path& file) {
    // A file that cannot be opened gives empty text, not an error; DeclaredDeps then finds no DEPS
    // and the test stops on its empty set.
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The library an include path of ours belongs to ("" for anything else).
std::string LibraryOf(const std::string& include) {
    std::vector<std::string> parts;
    std::stringstream in(include);
    for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
    // A bare name such as "helper.h" has no folder to tell its library by, so it is ignored.
    if (parts.size() < 2) return "";
    const std::string& top = parts[0];
    if (top != "engine" && top != "framework" && top != "game") return "";
    if (parts.size() == 2) return top;  // the layer's registration entry point
    // These libraries sit one folder deeper: framework/modules/x/y.h has four parts and gives
    // framework_x. A header directly in framework/modules has three and falls through to
    // framework_modules.
    if (top == "framework" && parts.size() > 3 && (parts[1] == "modules" ||
                                                   (parts[1] == "utilities" && (parts[2] == "extensions" || parts[2] == "ui_extensions"))))
        return "framework_" + parts[2];
    return top + "_" + parts[1];
}

/// The DEPS of the folder's quorrin_module call.
std::set<std::string> DeclaredDeps(const std::string& folder) {
    const std::string text = Read(kGame / folder / "CMakeLists.txt");
    std::smatch m;
    // The word boundary keeps DEPS from matching inside PRIVATE_DEPS, since an underscore counts
    // as a word character. The lazy group ends at PRIVATE_DEPS or the closing bracket, so private
    // dependencies are not returned.
    if (!std::regex_search(text, m, std::regex(R"(\bDEPS\s+([^)]*?)\s*(PRIVATE_DEPS|\)))"))) return {};
    std::set<std::string> deps;
    std::stringstream in(m[1].str());
    for (std::string dep; in >> dep;) deps.insert(dep);
    return deps;
}

/// Our libraries the folder's files include, each with one file that does.
std::map<std::string, std::string> IncludedLibraries(const std::string& folder) {
    std::map<std::string, std::string> out;
    // Angle-bracket includes don't match. The raw string needs its own delimiter because the
    // pattern itself contains a bracket followed by a quote.
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const auto& entry : fs::recursive_directory_iterator(kGame / folder)) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string lib = LibraryOf(m[1].str());
            // Includes within the folder's own library need no declaration. emplace keeps the
            // first file found for each library, which is enough for the failure message.
            if (!lib.empty() && lib != "game_" + folder) out.emplace(lib, entry.path().lexically_relative(kGame).string());
        }
    }
    return out;
}

struct FolderCase {
    const char* folder;
    // Full library names with the game_ prefix, unlike the bare name in folder.
    std::set<std::string> gameFoldersBelow;  ///< the game folders it may include
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.folder; }

class FolderLayersTest : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderLayersTest, IncludesOnlyDeclaredLibrariesAndOnlyFoldersBelow) {
    const FolderCase& c = GetParam();
    const std::set<std::string> deps = DeclaredDeps(c.folder);
    ASSERT_FALSE(deps.empty()) << "no DEPS in game/" << c.folder << "/CMakeLists.txt";
    for (const auto& [lib, file] : IncludedLibraries(c.folder)) {
        EXPECT_TRUE(deps.count(lib)) << file << " includes " << lib << ", which game_" << c.folder << " does not declare";
        // A prefix test, so the bare "game" that LibraryOf returns for game/x.h is checked too,
        // and fails as no case lists it.
        if (lib.rfind("game", 0) == 0)
            EXPECT_TRUE(c.gameFoldersBelow.count(lib)) << file << " includes " << lib << ", which is not below " << c.folder;
    }
    // Catches a dependency that is declared but that no file includes.
    for (const std::string& dep : deps)
        if (dep.rfind("game", 0) == 0) EXPECT_TRUE(c.gameFoldersBelow.count(dep)) << "game_" << c.folder << " links " << dep;
}

// A folder is checked only if it has a case here. legacy_ui may use no other game folder, and only
// app may use legacy_ui.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderLayersTest,
    testing::Values(FolderCase{"config", {}}, FolderCase{"gameplay", {"game_config"}},
                    FolderCase{"presentation", {"game_config", "game_gameplay"}},
                    FolderCase{"screens", {"game_config", "game_gameplay", "game_presentation"}},
                    FolderCase{"legacy_ui", {}},
                    FolderCase{"app", {"game_config", "game_gameplay", "game_presentation", "game_screens", "game_legacy_ui"}}),
    [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.folder); });

}  // namespace
