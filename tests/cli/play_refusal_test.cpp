// `quorrin play` on content that the check fails on: the start is refused with one line on standard
// error that names the file and the JSON path, and a non-zero exit code, instead of a game that
// loads and then stalls.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/assets/content_root.h"

namespace {

namespace fs = std::filesystem;

TEST(PlayRefusal, ContentWithAWaveOfNoLengthIsRefusedWithOneLineAndAFailingExitCode) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("quorrin-play-refusal-" + std::to_string(rd()));
    const fs::path content = dir / "content";
    fs::create_directories(dir);
    fs::copy(Engine::ContentRoot::FindUpward(fs::path(QUORRIN_BINARY).parent_path().string()), content, fs::copy_options::recursive);
    const fs::path core = content / "configs" / "CoreConfig.json";
    std::stringstream text;
    text << std::ifstream(core).rdbuf();
    std::string json = text.str();
    const auto at = json.find("\"waveDuration\": 30");
    ASSERT_NE(at, std::string::npos);
    json.replace(at, 18, "\"waveDuration\": 0");
    std::ofstream(core, std::ios::trunc) << json;

    const std::string command = "'" + std::string(QUORRIN_BINARY) + "' --content '" + content.string() + "' play --headless --quiet --frames 600 --data-dir '" +
                                (dir / "data").string() + "' 2> '" + (dir / "stderr.txt").string() + "' > /dev/null < /dev/null";
    const int status = std::system(command.c_str());
    std::ifstream err(dir / "stderr.txt");
    std::string line, rest;
    std::getline(err, line);
    std::getline(err, rest, '\0');
    fs::remove_all(dir);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_EQ(line,
              "quorrin: the game cannot start: the content is refused: content/configs/CoreConfig.json: /fields/waveDuration: error: "
              "Oskerra.Quorrin.Configs.CoreConfig: is 0; a wave's length (and the base of its spawn intervals) must be above 0");
    EXPECT_EQ(rest, "");
}

}  // namespace
