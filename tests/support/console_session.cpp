/*
 * Starts the binary as a child process with posix_spawn and exchanges text with it in two ways.
 * Play feeds a whole script from a file, waits for the exit, then reads the answers back from a
 * second file, so neither side can block on a full pipe. ConsoleProcess holds two pipes open
 * instead: Send writes a line and reads until one answer line is complete, and Wait or the
 * destructor reaps the child.
 */
#include "tests/support/console_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(_dir, ignored);
}

ConsoleRun ConsoleSession::Play(const std::string& script, const std::vector<std::string>& extra) {
    const fs::path in = _dir / "script.txt", out = _dir / "answers.txt";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the child opens it.
    std::ofstream(in) << script;
    std::vector<std::string> args{_binary, "play", "--headless", "--console", "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    // These pointers refer to the strings inside args, so args must not change from here until the
    // spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The player's store lands in the session's folder, never in the real home.
    std::vector<std::string> env{"XDG_DATA_HOME=" + (_dir / "data").string(), "HOME=" + _dir.string()};
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        // Inherited values of both variables are dropped, so the child finds only the session's
        // entries.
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
    // A child ended by signal 9 gives 128 + 9 = 137, while a normal exit keeps its own code.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ifstream answers(out);
    for (std::string line; std::getline(answers, line);) run.answers.push_back(line);
    return run;
}

ConsoleProcess::ConsoleProcess(const std::string& binary, const std::vector<std::string>& extra) {
    std::vector<std::string> args{binary, "play", "--headless", "--console", "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("cannot make pipes");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // After the dup2 steps the child drops the original descriptors. If it kept toChild[1],
    // closing _in here would never give it end of input.
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    // While the parent held this write end, read in Send could not report end of output after the
    // child exits.
    close(fromChild[1]);
    _in = toChild[1];
    _out = fromChild[0];
    if (spawned != 0) throw std::runtime_error("cannot start " + binary);
    _pid = pid;
}

ConsoleProcess::~ConsoleProcess() {
    if (_in >= 0) close(_in);
    if (_out >= 0) close(_out);
    if (_pid > 0) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
}

std::string ConsoleProcess::Send(const std::string& command) {
    const std::string line = command + "\n";
    if (write(_in, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
    for (;;) {
        // The buffer is searched before reading because one read may bring several lines: "a\nb\n"
        // returns "a" and leaves "b\n" for the next Send.
        if (const auto end = _buffer.find('\n'); end != std::string::npos) {
            std::string answer = _buffer.substr(0, end);
            _buffer.erase(0, end + 1);
            return answer;
        }
        char chunk[4096];
        const ssize_t n = read(_out, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return "";
        _buffer.append(chunk, static_cast<std::size_t>(n));
    }
}

void ConsoleProcess::Signal(int signal) { kill(_pid, signal); }

int ConsoleProcess::Wait() {
    int status = 0;
    waitpid(_pid, &status, 0);
    // The child is reaped, so its id may be reused; -1 stops the destructor from killing an
    // unrelated process.
    _pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace Testing
