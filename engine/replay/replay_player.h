#pragma once
// Plays a recording (engine/replay/replay.h) back on a runtime and checks its state hashes. The
// player owns input while it lives (Input::SetReplayOwnsInput): the window and the console cannot
// reach the game, and the screen keeps the recorded size. Create it before the game boots: it sets
// the first recorded screen at once, since scenes lay out while they load.
//
// Each Step runs one frame the way it ran when recorded: the console commands that preceded it, the
// check of the hash recorded for the frame before (the state after it and those commands), then the
// frame's screen, its events and its delta. The run stops at the first hash that differs.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/fwd.h"
#include "engine/replay/replay.h"

namespace Engine {

struct ReplayMismatch {
    std::int64_t frame = 0;  ///< the first frame after which the state differs
    std::string recorded, replayed;
    /// The parts ("bots", "tower", ...) whose hashes differ, in the recorded order; empty when the
    /// hashes carry no parts.
    std::vector<std::string> parts;
};

class ReplayPlayer {
public:
    using StateHash = std::function<std::string()>;
    /// Runs a recorded console command (`do ...`, `click --direct ...`) between frames.
    using RunCommand = std::function<void(const std::string& line)>;

    /// Throws InvalidOperationError once the runtime has run frames.
    ReplayPlayer(Runtime& runtime, const Replay& replay, StateHash hash, RunCommand command);
    ~ReplayPlayer();
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    /// Runs the next frame; false once the replay is over: every frame ran and the last hash was
    /// checked, or a hash differed (Mismatch() says where).
    bool Step();
    bool Over() const { return _over; }
    /// Frames run so far.
    std::int64_t FramesRun() const { return _ran; }
    /// The delta of the frame Step runs next (0 when none is left).
    float NextDelta() const;
    int HashesChecked() const { return _checked; }
    const std::optional<ReplayMismatch>& Mismatch() const { return _mismatch; }

private:
    bool Check(std::int64_t frame);

    Runtime& _runtime;
    const Replay& _replay;
    StateHash _hash;
    RunCommand _command;
    std::int64_t _ran = 0;
    std::size_t _nextEvent = 0, _nextScreen = 0, _nextCommand = 0, _nextHash = 0;
    int _checked = 0;
    bool _over = false;
    std::optional<ReplayMismatch> _mismatch;
};

}  // namespace Engine
