// `quorrin play --headless --console` as QA drives it: a script on standard input, one answer line
// per command on standard output, the same answers on every run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Session {
    int exitCode = -1;
    std::vector<std::string> answers;
};

class ConsoleScenario : public ::testing::Test {
protected:
    ConsoleScenario() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quorrin-scenario-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~ConsoleScenario() override { fs::remove_all(dir); }

    // Runs the binary with `script` on standard input; player data goes to the test's folder.
    Session Play(const std::string& script, std::vector<std::string> extra = {}) {
        const fs::path in = dir / "script.txt", out = dir / "answers.txt";
        std::ofstream(in) << script;
        std::vector<std::string> args{QUORRIN_BINARY, "play", "--headless", "--console", "--quiet"};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env{"XDG_DATA_HOME=" + (dir / "data").string(), "HOME=" + dir.string()};
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("XDG_DATA_HOME=", 0) != 0 && std::string_view(*e).rfind("HOME=", 0) != 0) env.emplace_back(*e);
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        Session run;
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << QUORRIN_BINARY;
            return run;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::ifstream answers(out);
        for (std::string line; std::getline(answers, line);) run.answers.push_back(line);
        return run;
    }

    fs::path dir;
};

TEST_F(ConsoleScenario, AScriptGetsOneAnswerPerCommandAndStopsAtQuit) {
    const Session run = Play(
        "# warm-up\n"
        "get frame\n"
        "step 30\n"
        "get time.game\n"
        "step 1s\n"
        "get time.real\n"
        "fly away\n"
        "\n"
        "screenshot shot.png\n"
        "get screen\n"
        "save\n"
        "quit\n"
        "step 100\n");
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 10u);
    EXPECT_EQ(run.answers[0], "ok 0");
    EXPECT_EQ(run.answers[1], "ok frame=30 time=0.5");
    EXPECT_EQ(run.answers[2], "ok 0.5");
    EXPECT_EQ(run.answers[3].rfind("ok frame=90 ", 0), 0u) << run.answers[3];  // game time follows the game's speed
    EXPECT_EQ(run.answers[4], "ok 1.5");
    EXPECT_EQ(run.answers[5].rfind("error: unknown command 'fly'", 0), 0u) << run.answers[5];
    EXPECT_EQ(run.answers[6].rfind("error: screenshot needs a window", 0), 0u) << run.answers[6];
    EXPECT_EQ(run.answers[7].rfind("ok ", 0), 0u);
    EXPECT_EQ(run.answers[8], "ok");
    EXPECT_EQ(run.answers[9], "ok");
    EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

TEST_F(ConsoleScenario, TheSameScriptGivesTheSameAnswersAndEndOfInputEndsTheRun) {
    const std::string script = "step 45\ntree scene\ntree ui\nstep 2.5s\nget frame\n";
    const Session first = Play(script, {"--seed", "7"});
    const Session second = Play(script, {"--seed", "7"});
    EXPECT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.answers.size(), 5u);
    EXPECT_EQ(first.answers, second.answers);
    EXPECT_EQ(first.answers[4], "ok 195");
    const auto scene = nlohmann::json::parse(first.answers[1].substr(3));
    EXPECT_EQ(scene.at("scenes").at(0).at("name"), "SurviveSceneLoads");
    EXPECT_FALSE(scene.at("scenes").back().at("roots").empty());
    EXPECT_TRUE(nlohmann::json::parse(first.answers[2].substr(3)).at("canvases").is_array());
}

}  // namespace
