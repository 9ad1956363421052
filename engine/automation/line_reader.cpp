#include "engine/automation/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace Engine::Automation {

LineReader::LineReader(int fd) : _thread([this, fd] { ReadFd(fd); }) {}
LineReader::LineReader(std::istream& stream) : _thread([this, &stream] { ReadStream(stream); }) {}

LineReader::~LineReader() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
}

void LineReader::Push(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    {
        std::lock_guard lock(_mutex);
        _lines.push_back(std::move(line));
    }
    _ready.notify_one();
}

void LineReader::Finish() {
    {
        std::lock_guard lock(_mutex);
        _ended = true;
    }
    _ready.notify_all();
}

void LineReader::ReadFd(int fd) {
    std::string partial;
    char buffer[4096];
    while (!_stop) {
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, 50);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        if (n == 0) continue;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;  // end of input, or an error that will not go away
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                Push(std::move(partial));
                partial.clear();
            } else {
                partial += buffer[i];
                if (partial.size() >= kMaxLine) {
                    Push(std::move(partial));
                    partial.clear();
                }
            }
        }
    }
    // A last line without a line break still counts, unless the reader is being torn down.
    if (!partial.empty() && !_stop) Push(std::move(partial));
    Finish();
}

void LineReader::ReadStream(std::istream& stream) {
    std::string line;
    while (!_stop && std::getline(stream, line)) {
        std::size_t at = 0;
        for (; line.size() - at > kMaxLine; at += kMaxLine) Push(line.substr(at, kMaxLine));
        Push(line.substr(at));
    }
    Finish();
}

bool LineReader::TryPop(std::string& line) {
    std::lock_guard lock(_mutex);
    if (_lines.empty()) return false;
    line = std::move(_lines.front());
    _lines.pop_front();
    return true;
}

bool LineReader::WaitPop(std::string& line) {
    std::unique_lock lock(_mutex);
    _ready.wait(lock, [this] { return !_lines.empty() || _ended; });
    if (_lines.empty()) return false;
    line = std::move(_lines.front());
    _lines.pop_front();
    return true;
}

LineReader::Wait LineReader::WaitPop(std::string& line, std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    if (!_ready.wait_for(lock, timeout, [this] { return !_lines.empty() || _ended; })) return Wait::TimedOut;
    if (_lines.empty()) return Wait::Ended;
    line = std::move(_lines.front());
    _lines.pop_front();
    return Wait::Line;
}

bool LineReader::Ended() const {
    std::lock_guard lock(_mutex);
    return _ended;
}

}  // namespace Engine::Automation
