#pragma once
// The engine log: three levels, an optional context object per entry, pluggable sinks and one switch
// that silences everything (release builds turn it off at start).

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Info, Warning, Error };

/// One written line. `contextId` is the context object's id (0 without context).
struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::uint64_t contextId = 0;
    std::string contextName;
};

/// Receives every entry written while the log is enabled.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

/// Standard error, coloured by level; the console's <b> and <color=…> tags become ANSI styles when
/// `renderTags` is on, and are stripped otherwise.
class StderrSink : public LogSink {
public:
    explicit StderrSink(bool useColour);
    /// Colour only for a person reading a terminal: standard error is a terminal and NO_COLOR is
    /// unset or empty (pipes, files and NO_COLOR=1 get plain text).
    static bool ColourWanted();
    void Write(const LogEntry& entry) override;

private:
    bool _colour;
};

/// Appends plain lines ("[I] text", "[W] text", "[E] text") to a file.
class FileSink : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    bool IsOpen() const { return _file != nullptr; }
    void Write(const LogEntry& entry) override;

private:
    std::FILE* _file = nullptr;
};

/// Keeps every entry in memory so that tests can assert exact lines.
class CaptureSink : public LogSink {
public:
    void Write(const LogEntry& entry) override { _entries.push_back(entry); }
    const std::vector<LogEntry>& Entries() const { return _entries; }
    /// Texts of the entries of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const;
    /// Texts of all entries, in order.
    std::vector<std::string> AllTexts() const;
    /// Number of entries whose text equals `text` exactly.
    int Count(std::string_view text) const;
    /// Number of entries of a level.
    int Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
};

class Log {
public:
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    /// The one switch: false silences every level for every sink.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    /// Sinks are shared: the caller may keep its pointer to read a capture sink.
    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();

    /// Removes the console's rich-text tags (<b>, </b>, <color=…>, </color>).
    static std::string StripTags(std::string_view text);
};

/// Installs a capture sink for its lifetime (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureSink& operator*() { return *_sink; }
    CaptureSink* operator->() { return _sink.get(); }

private:
    std::shared_ptr<CaptureSink> _sink;
};

}  // namespace Engine
