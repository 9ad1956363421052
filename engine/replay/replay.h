#pragma once
// A recorded run: what the game needs to run it again (the seed, the player's store as it started,
// the content and the version it ran on) and everything that reached it from outside, frame by
// frame: each frame's delta, the screen, the input events, the console commands that act without
// input; plus the state hashes seen at regular frames, which a replay must see again. The text
// format is in docs/REPLAYS.md.
//
// Frames are numbered as the clock counts them (the first frame is 1). Events of frame F are the
// ones its Input phase applies; commands of frame F ran just before it (after frame F-1); the hash of
// frame F is the state after frame F and the commands that followed it, read before frame F+1.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/input.h"
#include "engine/storage/key_value_store.h"

namespace Engine {

struct ReplayHeader {
    std::string version;    ///< the game's version; a replay refuses another
    std::string build;      ///< the build kind (development, release): for information
    std::string content;    ///< the content folder's hash (16 hex digits); a replay refuses another
    std::uint64_t seed = 0; ///< the global random generator's seed
    int hashEvery = 60;     ///< frames between two recorded hashes
    struct StoreEntry {
        std::string key;
        KeyValueStore::Kind kind = KeyValueStore::Kind::Int;
        std::string value;  ///< the value as text (ints and floats exactly)
    };
    std::vector<StoreEntry> store;  ///< the player's store when the run started, sorted by key
};

struct ReplayScreen {
    int width = 0, height = 0;
    std::optional<Rect> safeArea;  ///< none: the whole screen
    bool operator==(const ReplayScreen&) const = default;
};

struct Replay {
    ReplayHeader header;
    std::vector<float> deltas;  ///< deltas[F - 1] is frame F's, in seconds of real time
    std::vector<std::pair<std::int64_t, ReplayScreen>> screens;
    std::vector<std::pair<std::int64_t, InputEvent>> events;
    std::vector<std::pair<std::int64_t, std::string>> commands;
    /// The state hash after frame F: "<hash> <part>=<hash> ..." as the game's hash gives it.
    std::vector<std::pair<std::int64_t, std::string>> hashes;
    bool complete = false;  ///< the recording reached its end line (a crash leaves it without one)

    std::int64_t Frames() const { return static_cast<std::int64_t>(deltas.size()); }
};

/// Reads a replay file; throws ParseError naming the file and line of what does not read, and Error
/// when the file cannot be opened.
Replay ReadReplay(const std::string& path);
Replay ParseReplay(const std::string& text, const std::string& name = "replay");

/// The store as a header's entries, and back into a store.
std::vector<ReplayHeader::StoreEntry> SnapshotStore(const KeyValueStore& store);
void RestoreStore(const std::vector<ReplayHeader::StoreEntry>& entries, KeyValueStore& store);

/// How replay files spell things, shared by the writer and the reader.
namespace ReplayText {
/// Escapes backslashes, control bytes and leading or trailing spaces so that the text stays on one
/// line and survives editors; Unescape undoes it (throws ParseError on a bad escape).
std::string Escape(const std::string& text);
std::string Unescape(const std::string& text);
const char* KeyName(Key key);
std::optional<Key> KeyFromName(const std::string& name);
/// The shortest text that reads back as the same float.
std::string Float(float value);
/// The header lines, up to and including the "---" that ends them.
std::string Header(const ReplayHeader& header);
/// One body line (with its line break) of an event, a screen, a command, a hash, the end.
std::string EventLine(std::int64_t frame, const InputEvent& event);
std::string ScreenLine(std::int64_t frame, const ReplayScreen& screen);
std::string CommandLine(std::int64_t frame, const std::string& command);
std::string HashLine(std::int64_t frame, const std::string& hash);
std::string EndLine(std::int64_t frames);
/// A line of consecutive frame deltas from `first`: each token a delta, or "delta*count" for a run.
std::string DeltaLine(std::int64_t first, const std::vector<std::pair<float, std::int64_t>>& runs);
}  // namespace ReplayText

}  // namespace Engine
