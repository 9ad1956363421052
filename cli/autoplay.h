#pragma once
// `quorrin play --headless --autoplay --rounds N [--seed S] [--speed X]`: plays whole rounds through
// the UI as a player would (the menu's upgrade and play buttons, the round's tab, upgrade and speed
// buttons, the round end's continue button) with a simple policy: buy the cheapest affordable
// upgrade, in the menu with gems before each round and in the round with money once per second of
// game time. Prints one summary line per round and a total on standard output. It plays a fresh
// in-memory player (both tutorials marked done) on the deterministic clock, so a seed repeats a run
// exactly and the saved player is never touched.

#include <cstdint>

namespace CLI { class App; }

namespace Quorrin::Cli {

struct AutoplayOptions {
    bool enabled = false;
    int rounds = 1;
    float speed = 1;            ///< game speed chosen in each round: 1, 1.5 or 2
    float roundCapSeconds = 1800;  ///< a round still running after this much game time is ended as lost
};

/// The options of the current process (filled by the play command's parser).
AutoplayOptions& CurrentAutoplayOptions();
/// Adds --autoplay, --rounds and --speed to the play command.
void AddAutoplayOptions(CLI::App& play);
/// Plays the rounds; returns the process exit code (0, or 1 when the UI could not be driven).
int RunAutoplay(std::uint64_t seed);

}  // namespace Quorrin::Cli
