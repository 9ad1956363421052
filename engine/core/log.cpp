/*
 * Carries a log call from any thread to the registered sinks. Log::Write takes a snapshot of the
 * sink list under a mutex, builds one entry and hands it to each sink in the order they were
 * added. The sinks that print share one tag scanner, which either strips the console's rich-text
 * tags or turns them into ANSI codes, while the capture sink keeps the text untouched. The switch
 * and the sink list are process-wide, not per runtime.
 */
#include "engine/core/log.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/core/object.h"

namespace Engine {
namespace {

// The mutex guards both the switch and the sink list; take it for every access to either.
struct LogState {
    std::mutex mutex;
    bool enabled = true;
    std::vector<std::shared_ptr<LogSink>> sinks;
};

// A function-local static is built on first use, so logging already works from the constructors of
// other static objects.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "I";
        case LogLevel::Warning: return "W";
        case LogLevel::Error: return "E";
    }
    return "?";
}

// Takes the text between the angle brackets. The match is exact and case-sensitive, so "B" or "i"
// is not a tag and stays in the output.
bool IsConsoleTag(std::string_view tag) {
    return tag == "b" || tag == "/b" || tag == "/color" || tag.rfind("color=", 0) == 0;
}

// Copies `text`, handing each console tag (<b>, </b>, <color=…>, </color>) to `onTag` instead.
template <class OnTag>
std::string RewriteTags(std::string_view text, OnTag onTag) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            // A '<' that opens no known tag is copied alone and the scan resumes right after it.
            // In "1 < 2 <b>" the first candidate is " 2 <b", which fails, yet the real <b> is
            // still found.
            auto close = text.find('>', i);
            if (close != std::string_view::npos && IsConsoleTag(text.substr(i + 1, close - i - 1))) {
                onTag(text.substr(i + 1, close - i - 1), out);
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// Rich-text tags rendered as ANSI: <b> bold, <color=red|#RRGGBB> a 24-bit foreground colour.
std::string RenderTags(std::string_view text, const char* base) {
    return RewriteTags(text, [base](std::string_view tag, std::string& out) {
        if (tag == "b") { out += "\x1b[1m"; return; }
        // Code 22 ends bold but leaves the colour as it is, unlike a full reset.
        if (tag == "/b") { out += "\x1b[22m"; return; }
        if (tag == "/color") { out += base; return; }
        // Skips the six characters of "color="; IsConsoleTag has already ensured that they are
        // there.
        std::string_view value = tag.substr(6);
        unsigned r = 255, g = 255, b = 255;
        // Named colours lower the other channels to 60 instead of 0: red becomes 255, 60, 60. A
        // name not listed here keeps the white set above.
        if (value == "red") g = b = 60;
        else if (value == "green") r = b = 60;
        else if (value == "yellow") b = 60;
        else if (value.size() >= 7 && value[0] == '#')
            std::sscanf(std::string(value.substr(1, 6)).c_str(), "%2x%2x%2x", &r, &g, &b);
        char code[32];
        std::snprintf(code, sizeof code, "\x1b[38;2;%u;%u;%um", r, g, b);
        out += code;
    });
}

}  // namespace

std::string Log::StripTags(std::string_view text) {
    return RewriteTags(text, [](std::string_view, std::string&) {});
}

StderrSink::StderrSink(bool useColour) : _colour(useColour) {}

bool StderrSink::ColourWanted() {
    const char* noColour = std::getenv("NO_COLOR");
    // The variable counts only when it holds some text; NO_COLOR set to an empty string leaves the
    // decision to the terminal check.
    if (noColour && *noColour) return false;
    return isatty(fileno(stderr)) == 1;
}

void StderrSink::Write(const LogEntry& entry) {
    if (!_colour) {
        std::fprintf(stderr, "[%s] %s\n", LevelLetter(entry.level), Log::StripTags(entry.text).c_str());
        return;
    }
    // Each base starts with a reset (0), so a line never inherits style from the one before, and
    // RenderTags can emit it again to return to the level's colour.
    const char* base = entry.level == LogLevel::Error ? "\x1b[0;31m" : entry.level == LogLevel::Warning ? "\x1b[0;33m" : "\x1b[0m";
    std::fprintf(stderr, "%s[%s] %s\x1b[0m\n", base, LevelLetter(entry.level), RenderTags(entry.text, base).c_str());
}

FileSink::FileSink(const std::string& path) : _file(std::fopen(path.c_str(), "a")) {}
FileSink::~FileSink() {
    if (_file) std::fclose(_file);
}
void FileSink::Write(const LogEntry& entry) {
    // A path that could not be opened leaves the file null, and entries are then dropped silently;
    // IsOpen tells the caller.
    if (!_file) return;
    std::fprintf(_file, "[%s] %s\n", LevelLetter(entry.level), Log::StripTags(entry.text).c_str());
    // Flushed per line, so that lines already written are not lost in the buffer if the process
    // dies.
    std::fflush(_file);
}

std::vector<std::string> CaptureSink::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& e : _entries)
        if (e.level == level) out.push_back(e.text);
    return out;
}
std::vector<std::string> CaptureSink::AllTexts() const {
    std::vector<std::string> out;
    for (const auto& e : _entries) out.push_back(e.text);
    return out;
}
int CaptureSink::Count(std::string_view text) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.text == text; }));
}
int CaptureSink::Count(LogLevel level) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    LogState& s = State();
    std::vector<std::shared_ptr<LogSink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        // Leaves before the text is copied, so a silenced log costs little more than the lock.
        if (!s.enabled || s.sinks.empty()) return;
        // The sinks are called from this copy with the mutex released. A sink may therefore log or
        // change the sink list without deadlocking, and the shared pointers keep a sink alive if
        // it is removed meanwhile.
        sinks = s.sinks;
    }
    LogEntry entry{level, std::string(text), 0, {}};
    // Id and name are copied, so a captured entry stays readable after its object is gone.
    if (context) {
        entry.contextId = context->InstanceId();
        entry.contextName = context->Name();
    }
    for (auto& sink : sinks) sink->Write(entry);
}

void Log::Info(std::string_view text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::SetEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().enabled = enabled;
}
bool Log::Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}
void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(State().mutex);
    State().sinks.push_back(std::move(sink));
}
void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(State().mutex);
    auto& v = State().sinks;
    // Drops every occurrence of the sink, even if it was added twice; an unknown sink changes
    // nothing.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}
void Log::ClearSinks() {
    std::lock_guard lock(State().mutex);
    State().sinks.clear();
}

ScopedLogCapture::ScopedLogCapture() : _sink(std::make_shared<CaptureSink>()) { Log::AddSink(_sink); }
ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(_sink); }

}  // namespace Engine
