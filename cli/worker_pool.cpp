/*
 * Runs child processes and gathers their standard output and error over pipes until both streams
 * end, then reaps each child for its exit code. Start opens the pipes and spawns, Drain takes one
 * chunk per wake-up and sets a finished descriptor to -1, and Reap follows once both are -1.
 * RunProcesses keeps a bounded set of children going this way, RunProcess a single one. It all
 * happens on the calling thread, so a slow callback also delays draining the other children.
 */
#include "cli/worker_pool.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

extern char** environ;

namespace Quorrin::Cli {
namespace {

// The descriptors are the parent's read ends of the two pipes; -1 means that stream has ended.
struct Child {
    std::size_t index = 0;
    pid_t pid = -1;
    int out = -1, err = -1;
    ProcessResult result;
};

// Starts one child with its standard output and error on pipes; false when it could not start.
bool Start(const std::string& program, const std::vector<std::string>& args, const std::string& folder, Child& c) {
    int out[2], err[2];
    // Close-on-exec keeps these ends out of sibling children. A sibling holding a write end would
    // delay the end of stream until it exited too. The dup2 copies made below do not carry the
    // flag, so the child keeps its own output.
    if (::pipe2(out, O_CLOEXEC) != 0) return false;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]), ::close(out[1]);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // The change of folder happens in the child before the program is executed, so a relative
    // program path is looked up from that folder.
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // The pointers borrow from program and args, which outlive the spawn call; the list must end
    // with a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // posix_spawn returns the error number instead of setting errno, and it does not search PATH.
    const int spawned = posix_spawn(&c.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]), ::close(err[1]);
    // The parent's write ends are closed by now; with one still open, the read end would never
    // report the end of its stream.
    if (spawned != 0) {
        ::close(out[0]), ::close(err[0]);
        c.result.err = "cannot start " + program + ": " + std::strerror(spawned);
        return false;
    }
    c.out = out[0], c.err = err[0];
    return true;
}

// Reads what is there; closes the descriptor at the end of its stream.
void Drain(int& fd, std::string& into) {
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // An interrupted read keeps the descriptor open for the next poll; zero bytes or another error
    // ends the stream.
    if (n > 0) into.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || (errno != EINTR && errno != EAGAIN)) ::close(fd), fd = -1;
}

// Blocks until the child exits, even if it closed both streams earlier. An exit with 3 gives 3, a
// death by signal gives -1.
void Reap(Child& c) {
    int status = 0;
    while (::waitpid(c.pid, &status, 0) < 0 && errno == EINTR) {}
    c.result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void RunProcesses(const std::string& program, const std::vector<std::vector<std::string>>& lists, int parallel,
                  const std::function<void(std::size_t, ProcessResult&)>& done) {
    if (parallel < 1) parallel = 1;
    std::vector<std::unique_ptr<Child>> running;
    std::size_t next = 0;
    while (next < lists.size() || !running.empty()) {
        while (next < lists.size() && static_cast<int>(running.size()) < parallel) {
            auto c = std::make_unique<Child>();
            c->index = next;
            // A child that cannot start is reported at once with exit code -1 and takes no slot,
            // so the loop goes on to the next list.
            if (!Start(program, lists[next], "", *c)) {
                done(next++, c->result);
                continue;
            }
            ++next;
            running.push_back(std::move(c));
        }
        // With nothing running, the inner loop stopped only because the lists ran out, so the
        // outer condition ends the work.
        if (running.empty()) continue;
        std::vector<pollfd> fds;
        for (const auto& c : running) {
            if (c->out >= 0) fds.push_back({c->out, POLLIN, 0});
            if (c->err >= 0) fds.push_back({c->err, POLLIN, 0});
        }
        if (!fds.empty() && ::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
        for (const pollfd& p : fds) {
            // A hang-up may come without readable data; it still needs the read that returns 0 and
            // closes the descriptor.
            if (!(p.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            for (auto& c : running) {
                if (c->out == p.fd) Drain(c->out, c->result.out);
                else if (c->err == p.fd) Drain(c->err, c->result.err);
            }
        }
        // A child counts as finished only when both streams have ended. The result dies with the
        // erase, so the callback has to take what it wants to keep.
        for (auto it = running.begin(); it != running.end();) {
            Child& c = **it;
            if (c.out >= 0 || c.err >= 0) {
                ++it;
                continue;
            }
            Reap(c);
            done(c.index, c.result);
            it = running.erase(it);
        }
    }
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder) {
    Child c;
    if (!Start(program, arguments, folder, c)) return c.result;
    while (c.out >= 0 || c.err >= 0) {
        pollfd fds[2];
        nfds_t n = 0;
        if (c.out >= 0) fds[n++] = {c.out, POLLIN, 0};
        if (c.err >= 0) fds[n++] = {c.err, POLLIN, 0};
        if (::poll(fds, n, -1) < 0 && errno != EINTR) break;
        for (nfds_t i = 0; i < n; ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (fds[i].fd == c.out) Drain(c.out, c.result.out);
            else Drain(c.err, c.result.err);
        }
    }
    Reap(c);
    return c.result;
}

std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The test includes the end of the string so that a trailing colon yields its empty entry:
    // "/bin:" gives "/bin", then ".".
    while (start <= list.size()) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        std::string dir = list.substr(start, colon - start);
        if (dir.empty()) dir = ".";
        const std::string file = dir + "/" + name;
        // Folders can carry the execute bit too, so they are ruled out separately.
        if (::access(file.c_str(), X_OK) == 0 && !std::filesystem::is_directory(file)) return file;
        start = colon + 1;
    }
    return {};
}

std::string SelfExecutable() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

}  // namespace Quorrin::Cli
