#include "tests/support/console_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace Testing {

namespace fs = std::filesystem;

ConsoleSession::ConsoleSession(std::string binary) : _binary(std::move(binary)) {
    std::random_device rd;
    _dir = fs::temp_directory_path() / ("quorrin-scenario-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(_dir);
}

ConsoleSession::~ConsoleSession() {
    std::error_code ignored;
    fs::remove_all(_dir, ignored);
}

ConsoleRun ConsoleSession::Play(const std::string& script, const std::vector<std::string>& extra) {
    const fs::path in = _dir / "script.txt", out = _dir / "answers.txt";
    std::ofstream(in) << script;
    std::vector<std::string> args{_binary, "play", "--headless", "--console", "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The player's store lands in the session's folder, never in the real home.
    std::vector<std::string> env{"XDG_DATA_HOME=" + (_dir / "data").string(), "HOME=" + _dir.string()};
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (v.rfind("XDG_DATA_HOME=", 0) != 0 && v.rfind("HOME=", 0) != 0) env.emplace_back(v);
    }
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
    if (spawned != 0) throw std::runtime_error("cannot start " + _binary);
    int status = 0;
    waitpid(pid, &status, 0);
    ConsoleRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream answers(out);
    for (std::string line; std::getline(answers, line);) run.answers.push_back(line);
    return run;
}

}  // namespace Testing
