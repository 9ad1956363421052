#pragma once
// Records a run as it goes (engine/replay/replay.h): created before the first frame, it writes the
// header at once and then, frame by frame, the delta, the screen when it changed, the input events
// as the Input phase applies them, the console commands handed to Command, and the state hash every
// header.hashEvery frames. The file stays readable if the program dies half-way (it lacks its end
// line then). Finish writes the last frame's hash and the end line: at quit, before the other quit
// handlers shut the game down, or from the destructor, whichever comes first.

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/fwd.h"
#include "engine/replay/replay.h"

namespace Engine {

class ReplayRecorder {
public:
    /// The state hash as the replay compares it: "<hash>" or "<hash> <part>=<hash> ...".
    using StateHash = std::function<std::string()>;

    /// Throws Error when `path` cannot be written, InvalidOperationError once frames have run (the
    /// frames of a recording are the runtime's from the first).
    ReplayRecorder(Runtime& runtime, const ReplayHeader& header, const std::string& path, StateHash hash);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// A console command that acts without input, about to run between frames (or at the end of a
    /// frame): replayed just before the next frame.
    void Command(std::string_view line);
    /// Writes the last frame's hash and the end line and closes the file; later calls do nothing.
    /// False when the file could not be written completely.
    bool Finish();

    const std::string& Path() const { return _path; }

private:
    void OnFrameStart();
    void OnInput(const std::vector<InputEvent>& events);
    void WriteHash(std::int64_t frame);
    void FlushDeltas();
    void Write(const std::string& text);

    Runtime& _runtime;
    std::string _path;
    StateHash _hash;
    int _hashEvery;
    std::ofstream _out;
    std::uint64_t _frameStartHandler = 0;
    std::uint64_t _quitHandler = 0;
    std::vector<std::pair<float, std::int64_t>> _runs;  // deltas not written yet, as runs
    std::int64_t _runsFirst = 1;
    std::optional<ReplayScreen> _screen;
    std::int64_t _lastHashFrame = 0;
    bool _finished = false;
};

}  // namespace Engine
