#include "engine/replay/replay_recorder.h"

#include <cstring>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/platform/platform.h"

namespace Engine {
namespace {
// Deltas per line: a windowed run has a new one every frame.
constexpr std::size_t kRunsPerLine = 16;

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

ReplayRecorder::ReplayRecorder(Runtime& runtime, const ReplayHeader& header, const std::string& path, StateHash hash)
    : _runtime(runtime), _path(path), _hash(std::move(hash)), _hashEvery(header.hashEvery) {
    if (runtime.GetClock().frameCount != 0)
        throw InvalidOperationError("A recording starts before the first frame; this runtime has run " +
                                    std::to_string(runtime.GetClock().frameCount) + " frames already.");
    if (_hashEvery < 1) throw ArgumentOutOfRangeError("hashEvery", "Hashes are recorded every 1 or more frames.");
    _out.open(path, std::ios::binary | std::ios::trunc);
    if (!_out) throw Error("cannot write the recording " + path);
    Write(ReplayText::Header(header));
    _out.flush();
    runtime.Service<Platform>();  // its Input phase is what applies events
    Input::SetObserver([this](const std::vector<InputEvent>& events) { OnInput(events); });
    _frameStartHandler = runtime.Loop().AddHandler(FramePhase::FrameStart, [this] { OnFrameStart(); });
    // Before the managers shut down at quit, so that the last hash sees the game as it ended.
    _quitHandler = runtime.Loop().AddFirstQuitHandler([this] { Finish(); });
}

ReplayRecorder::~ReplayRecorder() {
    if (!Finish()) Log::Error("The recording " + _path + " could not be written completely.");
}

void ReplayRecorder::Write(const std::string& text) { _out << text; }

void ReplayRecorder::FlushDeltas() {
    if (_runs.empty()) return;
    Write(ReplayText::DeltaLine(_runsFirst, _runs));
    for (const auto& [delta, count] : _runs) _runsFirst += count;
    _runs.clear();
}

void ReplayRecorder::WriteHash(std::int64_t frame) {
    std::string hash;
    try {
        hash = _hash ? _hash() : std::string();
    } catch (const std::exception& e) {
        Log::Warning(std::string("No state hash for frame ") + std::to_string(frame) + " of the recording: " + e.what());
        return;
    }
    if (hash.empty()) return;
    FlushDeltas();
    Write(ReplayText::HashLine(frame, hash));
    _lastHashFrame = frame;
    _out.flush();  // about once a second: what a crash leaves behind is still a replay
}

void ReplayRecorder::OnFrameStart() {
    // Between frames: the state after the last frame and whatever ran after it.
    const std::int64_t done = _runtime.GetClock().frameCount;
    if (done > 0 && done % _hashEvery == 0) WriteHash(done);
}

void ReplayRecorder::OnInput(const std::vector<InputEvent>& events) {
    const Clock& clock = _runtime.GetClock();
    const float delta = clock.unscaledDeltaTime;
    if (!_runs.empty() && SameBits(_runs.back().first, delta)) ++_runs.back().second;
    else _runs.emplace_back(delta, 1);
    if (_runs.size() >= kRunsPerLine) FlushDeltas();
    // The window applies a resize in this same Input phase, just before: it is this frame's screen.
    const ReplayScreen screen{Screen::Width(), Screen::Height(), Screen::ConfiguredSafeArea()};
    if (screen != _screen) {
        FlushDeltas();
        Write(ReplayText::ScreenLine(clock.frameCount, screen));
        _screen = screen;
    }
    if (events.empty()) return;
    FlushDeltas();
    for (const InputEvent& e : events) Write(ReplayText::EventLine(clock.frameCount, e));
}

void ReplayRecorder::Command(std::string_view line) {
    if (_finished) return;
    FlushDeltas();
    Write(ReplayText::CommandLine(_runtime.GetClock().frameCount + 1, std::string(line)));
}

bool ReplayRecorder::Finish() {
    if (_finished) return static_cast<bool>(_out);
    _finished = true;
    Input::SetObserver({});
    _runtime.Loop().RemoveHandler(_frameStartHandler);
    _runtime.Loop().RemoveQuitHandler(_quitHandler);
    const std::int64_t frames = _runtime.GetClock().frameCount;
    if (frames > 0 && _lastHashFrame != frames) WriteHash(frames);
    FlushDeltas();
    Write(ReplayText::EndLine(frames));
    _out.flush();
    const bool ok = static_cast<bool>(_out);
    _out.close();
    return ok;
}

}  // namespace Engine
