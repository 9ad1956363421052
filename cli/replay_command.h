#pragma once
// Recorded runs: `quorrin play --record FILE` writes one (engine/replay, format in docs/REPLAYS.md),
// `quorrin replay FILE [--headless] [--speed X]` plays it back and checks its state hashes.

#include <cstdint>
#include <memory>
#include <string>

namespace CLI { class App; }
namespace Engine {
class ReplayRecorder;
class Runtime;
}  // namespace Engine

namespace Quorrin::Cli {

/// Adds --record FILE to the play command.
void AddRecordOption(CLI::App& play);
/// Why this play command line cannot record ("" when it can, or does not ask to).
std::string RecordRefusal();
/// Starts the recording --record asked for, once the game has started and before its first frame
/// (nullptr when none was asked). Throws Engine::Error when the file cannot be written.
std::unique_ptr<Engine::ReplayRecorder> StartRecording(Engine::Runtime& runtime, std::uint64_t seed);

/// Adds `replay`.
void AddReplayCommand(CLI::App& app);

}  // namespace Quorrin::Cli
