#pragma once
// Reads complete lines on a thread of its own and hands them to the main thread through a locked
// queue, so that a frame never waits for input. The source is a file descriptor (standard input, a
// pipe) or a stream that never blocks for long (a string stream, a file).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <istream>
#include <mutex>
#include <string>
#include <thread>

namespace Engine::Automation {

class LineReader {
public:
    /// One line of input, without its line break. A line longer than kMaxLine bytes arrives as one
    /// entry with `tooLong` set and no text: it is skipped whole, never split into several commands.
    struct Line {
        std::string text;
        bool tooLong = false;
    };

    /// Reads `fd` (not owned, never closed) until end of input or destruction; polls, so that the
    /// destructor returns promptly even while nothing arrives.
    explicit LineReader(int fd);
    /// Reads `stream` (which must outlive the reader) until its end.
    explicit LineReader(std::istream& stream);
    /// Stops the thread and waits for it.
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    /// The next complete line if one is queued; never blocks.
    bool TryPop(Line& line);
    /// Waits for the next line; false once the input has ended and every line was taken.
    bool WaitPop(Line& line);
    enum class Wait { Got, TimedOut, Ended };
    /// Waits at most `timeout` for the next line (callers that must also watch for a signal).
    Wait WaitPop(Line& line, std::chrono::milliseconds timeout);
    /// True once the input has ended (lines may still be queued).
    bool Ended() const;

    /// The longest line taken as a command, in bytes.
    static constexpr std::size_t kMaxLine = 1 << 20;

private:
    void ReadFd(int fd);
    void ReadStream(std::istream& stream);
    void Push(Line line);
    void Finish();

    mutable std::mutex _mutex;
    std::condition_variable _ready;
    std::deque<Line> _lines;
    bool _ended = false;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};

}  // namespace Engine::Automation
