/*
 * Drives a runtime through a recorded run, one frame per Step, and compares state hashes along the
 * way. The cursors over commands, hashes, screens and events only move forward, so those lists
 * must be in frame order. Once a hash differs or the frames run out, _over is set and later Steps
 * do nothing.
 */
#include "engine/replay/replay_player.h"

#include <map>
#include <sstream>

#include "engine/core/errors.h"
#include "engine/core/main_loop.h"
#include "engine/platform/platform.h"

namespace Engine {
namespace {

void Apply(const ReplayScreen& s) { Screen::SetReplayed(s.width, s.height, s.safeArea); }

// "<hash> a=1 b=2" -> the parts in order.
std::vector<std::pair<std::string, std::string>> Parts(const std::string& hash) {
    std::vector<std::pair<std::string, std::string>> out;
    std::istringstream in(hash);
    std::string word;
    in >> word;  // the whole state's hash
    while (in >> word) {
        const auto eq = word.find('=');
        if (eq != std::string::npos) out.emplace_back(word.substr(0, eq), word.substr(eq + 1));
    }
    return out;
}

}  // namespace

// Keeps a reference to the replay, which must outlive the player; hash and command may be empty
// functions.
ReplayPlayer::ReplayPlayer(Runtime& runtime, const Replay& replay, StateHash hash, RunCommand command)
    : _runtime(runtime), _replay(replay), _hash(std::move(hash)), _command(std::move(command)) {
    // Checked before input is taken over, since a constructor that throws runs no destructor to
    // hand it back.
    if (runtime.GetClock().frameCount != 0) throw InvalidOperationError("A replay starts before the first frame of its runtime.");
    runtime.Service<Platform>();
    Input::SetReplayOwnsInput(true);
    if (!replay.screens.empty()) Apply(replay.screens.front().second);
}

ReplayPlayer::~ReplayPlayer() { Input::SetReplayOwnsInput(false); }

float ReplayPlayer::NextDelta() const { return _ran < _replay.Frames() ? _replay.deltas[static_cast<std::size_t>(_ran)] : 0.0f; }

bool ReplayPlayer::Check(std::int64_t frame) {
    const auto& hashes = _replay.hashes;
    while (_nextHash < hashes.size() && hashes[_nextHash].first < frame) ++_nextHash;  // frames before the first one run (none)
    // A frame without a recorded hash passes: with hashes at 60 and 120, frame 61 leaves the
    // cursor on 120.
    if (_nextHash >= hashes.size() || hashes[_nextHash].first != frame) return true;
    const std::string& recorded = hashes[_nextHash++].second;
    const std::string replayed = _hash ? _hash() : std::string();
    ++_checked;
    if (replayed == recorded) return true;
    ReplayMismatch m{frame, recorded, replayed, {}};
    const auto theirs = Parts(recorded), ours = Parts(replayed);
    std::map<std::string, std::string> mine(ours.begin(), ours.end());
    // A part missing from the replayed hash reads as empty and so counts as different: "x a=1 b=2"
    // against "y a=1" gives b.
    for (const auto& [name, value] : theirs)
        if (mine[name] != value) m.parts.push_back(name);
    _mismatch = std::move(m);
    return false;
}

bool ReplayPlayer::Step() {
    if (_over) return false;
    const std::int64_t next = _ran + 1;
    const auto& commands = _replay.commands;
    for (; _nextCommand < commands.size() && commands[_nextCommand].first <= next; ++_nextCommand)
        if (_command) _command(commands[_nextCommand].second);
    // The check comes first so that the last state is compared too: after 3 frames, the fourth
    // Step runs frame 4's commands, checks frame 3's hash and ends.
    if (!Check(_ran) || _ran >= _replay.Frames()) {
        _over = true;
        return false;
    }
    const auto& screens = _replay.screens;
    for (; _nextScreen < screens.size() && screens[_nextScreen].first <= next; ++_nextScreen) Apply(screens[_nextScreen].second);
    const auto& events = _replay.events;
    for (; _nextEvent < events.size() && events[_nextEvent].first <= next; ++_nextEvent) Input::InjectReplayed(events[_nextEvent].second);
    _runtime.Loop().RunFrame(_replay.deltas[static_cast<std::size_t>(_ran)]);
    ++_ran;
    return true;
}

}  // namespace Engine
