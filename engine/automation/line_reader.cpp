/*
 * Turns bytes from a descriptor or a stream into queued lines on a background thread, and lets
 * another thread take them with or without waiting. Both read loops pass lines through Push and
 * end with Finish, which wakes the waiting callers. The mutex guards the queue and the ended flag;
 * the stop flag is atomic and read without it. Queued lines are handed out before the end is
 * reported.
 */
#include "engine/automation/line_reader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace Engine::Automation {

LineReader::LineReader(int fd) : _thread([this, fd] { ReadFd(fd); }) {}
LineReader::LineReader(std::istream& stream) : _thread([this, &stream] { ReadStream(stream); }) {}

LineReader::~LineReader() {
    // Must be set before the join, or the thread would run on. ReadFd notices it within about one
    // 50 ms poll; ReadStream only between two lines.
    _stop = true;
    if (_thread.joinable()) _thread.join();
}

void LineReader::Push(Line line) {
    if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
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
    bool tooLong = false;  // inside a line past kMaxLine: its bytes are dropped up to its end
    char buffer[4096];
    while (!_stop) {
        pollfd p{fd, POLLIN, 0};
        const int n = ::poll(&p, 1, 50);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        if (n == 0) continue;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // Interrupted or not ready yet: neither means the input is over, so the loop polls again.
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (got <= 0) break;  // end of input, or an error that will not go away
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n') {
                Push(tooLong ? Line{{}, true} : Line{std::move(partial)});
                partial.clear();
                tooLong = false;
            } else if (!tooLong) {
                partial += buffer[i];
                // The limit is 1048576 bytes without the line ending. One byte more is tolerated
                // while it is '\r', since Push strips that from a CRLF line; any further byte
                // makes the line too long. Clearing here keeps memory bounded however long the
                // line grows.
                if (partial.size() > kMaxLine + 1 || (partial.size() == kMaxLine + 1 && partial.back() != '\r')) {
                    partial.clear();
                    tooLong = true;
                }
            }
        }
    }
    // A last line without a line break still counts, unless the reader is being torn down.
    if ((tooLong || !partial.empty()) && !_stop) Push(tooLong ? Line{{}, true} : Line{std::move(partial)});
    Finish();
}

void LineReader::ReadStream(std::istream& stream) {
    std::string line;
    while (!_stop && std::getline(stream, line)) {
        const std::size_t length = !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size();
        Push(length > kMaxLine ? Line{{}, true} : Line{std::move(line)});
    }
    Finish();
}

bool LineReader::TryPop(Line& line) {
    std::lock_guard lock(_mutex);
    if (_lines.empty()) return false;
    line = std::move(_lines.front());
    _lines.pop_front();
    return true;
}

bool LineReader::WaitPop(Line& line) {
    std::unique_lock lock(_mutex);
    _ready.wait(lock, [this] { return !_lines.empty() || _ended; });
    // The wait also ends on end of input, so an empty queue here means nothing more will come.
    if (_lines.empty()) return false;
    line = std::move(_lines.front());
    _lines.pop_front();
    return true;
}

LineReader::Wait LineReader::WaitPop(Line& line, std::chrono::milliseconds timeout) {
    std::unique_lock lock(_mutex);
    if (!_ready.wait_for(lock, timeout, [this] { return !_lines.empty() || _ended; })) return Wait::TimedOut;
    if (_lines.empty()) return Wait::Ended;
    line = std::move(_lines.front());
    _lines.pop_front();
    return Wait::Got;
}

bool LineReader::Ended() const {
    std::lock_guard lock(_mutex);
    return _ended;
}

}  // namespace Engine::Automation
