/*
 * Writes and reads the text form of a recorded run. The ReplayText functions turn input events,
 * screens, console commands, hashes and frame deltas into one line each, and the header into
 * several. ParseReplay takes the same lines back, word by word through a LineReaderAt, and throws
 * ParseError at the first one it can't accept. Both sides share the name tables and the Escape and
 * Unescape pair, so a change to the wording on one side needs the same change on the other.
 * SnapshotStore and RestoreStore move a key-value store's contents to and from the header's
 * entries.
 */
#include "engine/replay/replay.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/errors.h"

namespace Engine {
namespace {

constexpr const char* kMagic = "quorrin-replay";
constexpr int kFormat = 1;

// Each name is paired with its key, so lookups do not depend on the order of entries. The names
// are stored in replay files: after a rename, files with the old name no longer parse.
constexpr std::array<std::pair<const char*, Key>, static_cast<std::size_t>(Key::Count)> kKeys{{
    {"space", Key::Space}, {"return", Key::Return}, {"escape", Key::Escape}, {"f11", Key::F11},
    {"backspace", Key::Backspace}, {"delete", Key::Delete}, {"left", Key::Left}, {"right", Key::Right},
    {"up", Key::Up}, {"down", Key::Down}, {"tab", Key::Tab}, {"home", Key::Home}, {"end", Key::End},
    {"1", Key::Digit1}, {"2", Key::Digit2}, {"3", Key::Digit3},
}};
// Here the position is the enumerator's value: EventLine indexes the table by it and FromName
// casts the index back. The names must therefore keep the order of PadButton, and those below the
// order of PadAxis.
constexpr std::array<const char*, static_cast<std::size_t>(PadButton::Count)> kPadButtons{
    "a", "b", "x", "y", "back", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder", "dpadup", "dpaddown", "dpadleft", "dpadright"};
constexpr std::array<const char*, static_cast<std::size_t>(PadAxis::Count)> kPadAxes{"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
// The arrays are sized by Count, and elements without an initializer are null. An enumerator added
// without a name therefore leaves the last element null and stops the build here.
static_assert(kKeys.back().first != nullptr, "every key has a name in the replay format");
static_assert(kPadButtons.back() != nullptr && kPadAxes.back() != nullptr, "every pad button and axis has a name");

template <class E, std::size_t N>
std::optional<E> FromName(const std::array<const char*, N>& names, const std::string& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<E>(i);
    return std::nullopt;
}

const char* KindName(KeyValueStore::Kind kind) {
    switch (kind) {
        case KeyValueStore::Kind::Int: return "int";
        case KeyValueStore::Kind::Float: return "float";
        case KeyValueStore::Kind::String: return "string";
    }
    return "?";
}

// Reads one line's words; the text fields take the rest of the line after a fixed number of words.
class LineReaderAt {
public:
    // Keeps a reference to the name and a view of the line, so both must outlive the reader. The
    // number is the line's place in the file and serves only Fail's message.
    LineReaderAt(const std::string& name, int number, std::string_view line) : _name(name), _number(number), _line(line) {}

    [[noreturn]] void Fail(const std::string& what) const { throw ParseError(fmt::format("{}:{}: {}", _name, _number, what)); }
    bool AtEnd() const { return _at >= _line.size(); }
    std::string Word() {
        if (AtEnd()) Fail("the line ends early: " + std::string(_line));
        // Without a further space find gives npos, and min turns that into the line's length.
        // Words are split at single spaces, so two in a row yield an empty word.
        const std::size_t end = std::min(_line.find(' ', _at), _line.size());
        std::string w(_line.substr(_at, end - _at));
        _at = end + 1;
        return w;
    }
    /// Everything after the words read so far (possibly empty).
    std::string Rest() {
        std::string r = _at < _line.size() ? std::string(_line.substr(_at)) : std::string();
        _at = _line.size();
        return r;
    }
    // Called once a line's fields are read, so that extra words are an error rather than silently
    // dropped. One trailing space is let through, since Word has already stepped over it.
    void End() const {
        if (!AtEnd()) Fail("unexpected words after the line's fields: " + std::string(_line.substr(_at)));
    }
    template <class T>
    T Integer(const std::string& what) {
        const std::string w = Word();
        T v{};
        const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        // from_chars stops at the first character it can't use, so p must reach the end: '12x'
        // fails although 12 was read. A number outside T's range sets ec, and an unsigned T takes
        // no minus sign.
        if (ec != std::errc() || p != w.data() + w.size()) Fail(what + " must be a whole number, not '" + w + "'");
        return v;
    }
    float Real(const std::string& what) { return ParseFloat(Word(), what); }
    // Separate from Real so that text already taken out of a line, such as the '0.5' of the delta
    // run '0.5*3', gets the same check.
    float ParseFloat(const std::string& w, const std::string& what) const {
        float v = 0;
        const auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc() || p != w.data() + w.size()) Fail(what + " must be a number, not '" + w + "'");
        return v;
    }
    std::int64_t Frame() {
        const auto f = Integer<std::int64_t>("the frame");
        if (f < 1) Fail("frames count from 1");
        return f;
    }

private:
    const std::string& _name;
    int _number;
    std::string_view _line;
    std::size_t _at = 0;
};

}  // namespace

namespace ReplayText {

// Makes a text fit on one line in a form Unescape can restore. Other control characters become
// \xHH, and so does a space at either end, which would be easy to lose at a line's edge; spaces
// inside stay. ' a b' becomes '\x20a b'.
std::string Escape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c < 0x20 || c == 0x7f || (c == ' ' && (i == 0 || i + 1 == text.size()))) out += fmt::format("\\x{:02x}", c);
        else out += static_cast<char>(c);
    }
    return out;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash at the very end gets a null character as its successor, which matches no
        // escape and so ends in the throw.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == '\\') out += '\\', ++i;
        else if (next == 'n') out += '\n', ++i;
        else if (next == 't') out += '\t', ++i;
        else if (next == 'x' && i + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
                 std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            // The test above made sure that two hex digits follow. For '\x20' they give 32, a
            // space; i then moves to the last digit and the loop's own step goes past it.
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            throw ParseError("bad escape in '" + text + "' (\\\\, \\n, \\t and \\xHH are known)");
        }
    }
    return out;
}

const char* KeyName(Key key) {
    for (const auto& [name, k] : kKeys)
        if (k == key) return name;
    return "?";
}

std::optional<Key> KeyFromName(const std::string& name) {
    for (const auto& [n, k] : kKeys)
        if (name == n) return k;
    return std::nullopt;
}

// fmt writes the shortest digits that read back as the same float, so 0.1f becomes '0.1', and
// from_chars in the reader restores the recorded value exactly.
std::string Float(float value) { return fmt::format("{}", value); }

std::string Header(const ReplayHeader& h) {
    std::string out = fmt::format("{} {}\nversion {}\nbuild {}\ncontent {}\nseed {}\nhash-every {}\n", kMagic, kFormat, h.version, h.build,
                                  h.content, h.seed, h.hashEvery);
    for (const auto& e : h.store) {
        std::string key = Escape(e.key);  // a word of its own: no space inside either
        // A key with a space inside would be read as two words. Escape has handled the ends only,
        // so the rest are replaced here: 'a b' becomes 'a\x20b'. The replacement holds no space,
        // so the loop ends.
        for (std::size_t at; (at = key.find(' ')) != std::string::npos;) key.replace(at, 1, "\\x20");
        out += fmt::format("store {} {} {}\n", key, KindName(e.kind), Escape(e.value));
    }
    return out + "---\n";
}

// Writes the kind's word, the frame, then the fields in the order ParseReplay reads them. The one
// flag e.down stands for pressed, connected or gained, depending on the kind.
std::string EventLine(std::int64_t frame, const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Key: return fmt::format("key {} {} {}\n", frame, e.down ? "down" : "up", KeyName(e.key));
        case InputEvent::Kind::Pointer:
            return fmt::format("pointer {} {} {} {} {}\n", frame, e.down ? "down" : "up", e.id, Float(e.position.x), Float(e.position.y));
        case InputEvent::Kind::PointerMove: return fmt::format("move {} {} {} {}\n", frame, e.id, Float(e.position.x), Float(e.position.y));
        case InputEvent::Kind::Text: return fmt::format("text {} {}\n", frame, Escape(e.text));
        case InputEvent::Kind::Scroll: return fmt::format("scroll {} {}\n", frame, Float(e.steps));
        case InputEvent::Kind::PadButton:
            return fmt::format("pad {} {} {}\n", frame, e.down ? "down" : "up", kPadButtons[static_cast<std::size_t>(e.button)]);
        case InputEvent::Kind::PadAxis: return fmt::format("axis {} {} {}\n", frame, kPadAxes[static_cast<std::size_t>(e.axis)], Float(e.value));
        case InputEvent::Kind::Controller: return fmt::format("controller {} {}\n", frame, e.down ? "connected" : "disconnected");
        case InputEvent::Kind::Focus: return fmt::format("focus {} {}\n", frame, e.down ? "gained" : "lost");
    }
    return {};
}

std::string ScreenLine(std::int64_t frame, const ReplayScreen& s) {
    // Without a safe area the line has only the size; the reader tells the two forms apart by
    // whether words follow the height.
    if (!s.safeArea) return fmt::format("screen {} {} {}\n", frame, s.width, s.height);
    const Rect& a = *s.safeArea;
    return fmt::format("screen {} {} {} {} {} {} {}\n", frame, s.width, s.height, Float(a.x), Float(a.y), Float(a.width), Float(a.height));
}

std::string CommandLine(std::int64_t frame, const std::string& command) { return fmt::format("console {} {}\n", frame, Escape(command)); }
std::string HashLine(std::int64_t frame, const std::string& hash) { return fmt::format("hash {} {}\n", frame, hash); }
std::string EndLine(std::int64_t frames) { return fmt::format("end {}\n", frames); }

// Packs equal deltas as runs. With first 1 and the runs (0.5, 3) and (0.25, 1) the line is 'delta
// 1 0.5*3 0.25', which covers frames 1 to 4, so the next delta line has to begin with 5.
std::string DeltaLine(std::int64_t first, const std::vector<std::pair<float, std::int64_t>>& runs) {
    std::string out = fmt::format("delta {}", first);
    for (const auto& [delta, count] : runs) out += count == 1 ? " " + Float(delta) : fmt::format(" {}*{}", Float(delta), count);
    return out + "\n";
}

}  // namespace ReplayText

// Reads in three stages: the magic line, the header up to '---', then the body until an end line.
// The name serves only error messages. Body lines of different kinds may be mixed, but the deltas
// must follow on from each other and the end line must agree with the deltas read before it.
Replay ParseReplay(const std::string& text, const std::string& name) {
    Replay r;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool inBody = false, sawMagic = false;
    std::int64_t end = -1;
    while (std::getline(in, line)) {
        ++number;
        // getline removes only the line feed; this drops the carriage return of files with CRLF
        // endings. Escape writes a carriage return in a text as \x0d, so no escaped text loses a
        // character here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        LineReaderAt at(name, number, line);
        if (end >= 0) at.Fail("nothing may follow the end line");
        const std::string word = at.Word();
        if (!sawMagic) {
            if (word != kMagic) at.Fail(std::string("not a replay file (it starts with '") + kMagic + " 1')");
            const int format = at.Integer<int>("the format");
            if (format != kFormat) at.Fail(fmt::format("replay format {} is not known here (this program reads format {})", format, kFormat));
            sawMagic = true;
            continue;
        }
        if (!inBody) {
            ReplayHeader& h = r.header;
            if (word == "version") h.version = at.Rest();
            else if (word == "build") h.build = at.Rest();
            else if (word == "content") h.content = at.Rest();
            else if (word == "seed") h.seed = at.Integer<std::uint64_t>("the seed"), at.End();
            else if (word == "hash-every") {
                h.hashEvery = at.Integer<int>("hash-every");
                if (h.hashEvery < 1) at.Fail("hash-every is 1 or more");
                at.End();
            } else if (word == "store") {
                ReplayHeader::StoreEntry e;
                // Split off as a word first and unescaped afterwards, so the \x20 written by
                // Header does not cut the key in two.
                e.key = ReplayText::Unescape(at.Word());
                const std::string kind = at.Word();
                if (kind == "int") e.kind = KeyValueStore::Kind::Int;
                else if (kind == "float") e.kind = KeyValueStore::Kind::Float;
                else if (kind == "string") e.kind = KeyValueStore::Kind::String;
                else at.Fail("a stored value is int, float or string, not '" + kind + "'");
                e.value = ReplayText::Unescape(at.Rest());
                if (e.kind == KeyValueStore::Kind::Int) LineReaderAt(name, number, e.value).Integer<std::int64_t>("an int value");
                if (e.kind == KeyValueStore::Kind::Float) at.ParseFloat(e.value, "a float value");
                h.store.push_back(std::move(e));
            } else if (word == "---") inBody = true;
            else at.Fail("unknown header line '" + word + "'");
            continue;
        }
        if (word == "delta") {
            const std::int64_t first = at.Frame();
            // Deltas are stored by position without a frame number, so a gap or overlap would
            // shift the later frames. After four deltas only 'delta 5' is accepted.
            if (first != r.Frames() + 1) at.Fail(fmt::format("the deltas go on from frame {}, not {}", r.Frames() + 1, first));
            while (!at.AtEnd()) {
                const std::string token = at.Word();
                const std::size_t star = token.find('*');
                const float delta = at.ParseFloat(token.substr(0, star), "a delta");
                std::int64_t count = 1;
                if (star != std::string::npos) {
                    const std::string n = token.substr(star + 1);
                    const auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), count);
                    if (ec != std::errc() || p != n.data() + n.size() || count < 1) at.Fail("a run of deltas counts 1 or more frames, not '" + n + "'");
                }
                // Negated so that NaN, which from_chars reads as a number, is refused as well.
                if (!(delta >= 0)) at.Fail("a delta is 0 or more seconds");
                r.deltas.insert(r.deltas.end(), static_cast<std::size_t>(count), delta);
            }
        } else if (word == "key") {
            // The kind is not set here: a key line relies on the kind a new InputEvent starts
            // with.
            InputEvent e;
            const std::int64_t f = at.Frame();
            const std::string dir = at.Word();
            if (dir != "down" && dir != "up") at.Fail("a key goes down or up, not '" + dir + "'");
            e.down = dir == "down";
            const std::string keyName = at.Word();
            const auto key = ReplayText::KeyFromName(keyName);
            if (!key) at.Fail("unknown key '" + keyName + "'");
            e.key = *key;
            at.End();
            r.events.emplace_back(f, e);
        } else if (word == "pointer" || word == "move") {
            InputEvent e;
            e.kind = word == "pointer" ? InputEvent::Kind::Pointer : InputEvent::Kind::PointerMove;
            const std::int64_t f = at.Frame();
            if (word == "pointer") {
                const std::string dir = at.Word();
                if (dir != "down" && dir != "up") at.Fail("a pointer goes down or up, not '" + dir + "'");
                e.down = dir == "down";
            }
            e.id = at.Integer<int>("the pointer id");
            e.position.x = at.Real("x");
            e.position.y = at.Real("y");
            at.End();
            r.events.emplace_back(f, e);
        } else if (word == "text") {
            InputEvent e;
            e.kind = InputEvent::Kind::Text;
            const std::int64_t f = at.Frame();
            e.text = ReplayText::Unescape(at.Rest());
            r.events.emplace_back(f, e);
        } else if (word == "scroll") {
            InputEvent e;
            e.kind = InputEvent::Kind::Scroll;
            const std::int64_t f = at.Frame();
            e.steps = at.Real("the wheel steps");
            at.End();
            r.events.emplace_back(f, e);
        } else if (word == "pad") {
            InputEvent e;
            e.kind = InputEvent::Kind::PadButton;
            const std::int64_t f = at.Frame();
            const std::string dir = at.Word();
            if (dir != "down" && dir != "up") at.Fail("a pad button goes down or up, not '" + dir + "'");
            e.down = dir == "down";
            const std::string buttonName = at.Word();
            const auto button = FromName<PadButton>(kPadButtons, buttonName);
            if (!button) at.Fail("unknown pad button '" + buttonName + "'");
            e.button = *button;
            at.End();
            r.events.emplace_back(f, e);
        } else if (word == "axis") {
            InputEvent e;
            e.kind = InputEvent::Kind::PadAxis;
            const std::int64_t f = at.Frame();
            const std::string axisName = at.Word();
            const auto axis = FromName<PadAxis>(kPadAxes, axisName);
            if (!axis) at.Fail("unknown pad axis '" + axisName + "'");
            e.axis = *axis;
            e.value = at.Real("the axis's value");
            // Also refuses NaN, for which both comparisons are false.
            if (!(e.value >= -1 && e.value <= 1)) at.Fail("an axis lies from -1 to 1");
            at.End();
            r.events.emplace_back(f, e);
        } else if (word == "controller" || word == "focus") {
            InputEvent e;
            e.kind = word == "controller" ? InputEvent::Kind::Controller : InputEvent::Kind::Focus;
            const std::int64_t f = at.Frame();
            const std::string state = at.Word();
            const char* on = word == "controller" ? "connected" : "gained";
            const char* off = word == "controller" ? "disconnected" : "lost";
            if (state != on && state != off) at.Fail(fmt::format("a {} line says {} or {}, not '{}'", word, on, off, state));
            e.down = state == on;
            at.End();
            r.events.emplace_back(f, e);
        } else if (word == "screen") {
            const std::int64_t f = at.Frame();
            ReplayScreen s;
            s.width = at.Integer<int>("the width");
            s.height = at.Integer<int>("the height");
            if (s.width < 1 || s.height < 1) at.Fail("a screen is at least 1x1");
            // The safe area is optional but whole: once one number follows the height, all four
            // are needed, or Real fails on the short line.
            if (!at.AtEnd()) {
                Rect a;
                a.x = at.Real("the safe area's x");
                a.y = at.Real("the safe area's y");
                a.width = at.Real("the safe area's width");
                a.height = at.Real("the safe area's height");
                s.safeArea = a;
            }
            at.End();
            r.screens.emplace_back(f, s);
        } else if (word == "console") {
            const std::int64_t f = at.Frame();
            r.commands.emplace_back(f, ReplayText::Unescape(at.Rest()));
        } else if (word == "hash") {
            const std::int64_t f = at.Frame();
            const std::string hash = at.Rest();
            if (hash.empty()) at.Fail("a hash line gives the hash");
            r.hashes.emplace_back(f, hash);
        } else if (word == "end") {
            end = at.Integer<std::int64_t>("the frame count");
            at.End();
            // Catches missing delta lines: after 'delta 1 0.5*3' only 'end 3' fits. A negative
            // count can't match either, so end is 0 or more once this line is accepted.
            if (end != r.Frames()) at.Fail(fmt::format("the end line counts {} frames, the deltas {}", end, r.Frames()));
        } else {
            at.Fail("unknown line '" + word + "'");
        }
    }
    if (!sawMagic) throw ParseError(name + ": empty; not a replay file");
    if (!inBody) throw ParseError(name + ": the header does not end (no '---' line)");
    if (r.header.version.empty() || r.header.content.empty()) throw ParseError(name + ": the header lacks the version or the content hash");
    // A file without an end line, as when writing stopped early, is accepted and marked as
    // incomplete.
    r.complete = end >= 0;
    // Each kind in frame order; events of one frame keep the order they came in.
    auto byFrame = [](const auto& a, const auto& b) { return a.first < b.first; };
    // The file need not list its lines in frame order. The comparison looks at the frame alone, so
    // an unstable sort could swap a key's down and up within one frame.
    std::stable_sort(r.events.begin(), r.events.end(), byFrame);
    std::stable_sort(r.screens.begin(), r.screens.end(), byFrame);
    std::stable_sort(r.commands.begin(), r.commands.end(), byFrame);
    std::stable_sort(r.hashes.begin(), r.hashes.end(), byFrame);
    return r;
}

Replay ReadReplay(const std::string& path) {
    // Binary, so the bytes reach ParseReplay untranslated; it deals with CRLF itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot open the replay " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return ParseReplay(text.str(), path);
}

// Turns each stored value into text, with floats in the form that reads back exactly. Header does
// the escaping, so keys and values are kept raw here.
std::vector<ReplayHeader::StoreEntry> SnapshotStore(const KeyValueStore& store) {
    std::vector<ReplayHeader::StoreEntry> out;
    for (const std::string& key : store.Keys()) {
        ReplayHeader::StoreEntry e;
        e.key = key;
        e.kind = *store.KindOf(key);
        switch (e.kind) {
            case KeyValueStore::Kind::Int: e.value = std::to_string(store.GetInt(key)); break;
            case KeyValueStore::Kind::Float: e.value = ReplayText::Float(store.GetFloat(key)); break;
            case KeyValueStore::Kind::String: e.value = store.GetString(key); break;
        }
        out.push_back(std::move(e));
    }
    return out;
}

void RestoreStore(const std::vector<ReplayHeader::StoreEntry>& entries, KeyValueStore& store) {
    // Whatever the store held before goes first, so that afterwards it has the recorded entries
    // alone.
    store.DeleteAll();
    for (const auto& e : entries) {
        switch (e.kind) {
            case KeyValueStore::Kind::Int: store.SetInt(e.key, static_cast<int>(std::stoll(e.value))); break;
            case KeyValueStore::Kind::Float: {
                float v = 0;
                std::from_chars(e.value.data(), e.value.data() + e.value.size(), v);
                store.SetFloat(e.key, v);
                break;
            }
            case KeyValueStore::Kind::String: store.SetString(e.key, e.value); break;
        }
    }
}

}  // namespace Engine
