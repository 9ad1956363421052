#pragma once
// `quorrin play --headless --autoplay --rounds N [--seed S] [--speed X] [--policy P] [--level L]`:
// plays whole rounds through the UI as a player would (the menu's upgrade and play buttons, the
// round's tab, upgrade and speed buttons, the round end's continue button) with an upgrade policy,
// by default: buy the cheapest affordable upgrade, in the menu with gems before each round and in
// the round with money once per second of game time. Prints one summary line per round and a total
// on standard output (--csv: rows for the balance lab instead; --hash-every N: the state hash every
// N frames). It plays a fresh in-memory player (both tutorials marked done; --level sets its level)
// on the deterministic clock, so a seed repeats a run exactly and the saved player is never touched.

#include <cstdint>
#include <string>
#include <vector>

namespace CLI { class App; }

namespace Quorrin::Cli {

struct AutoplayOptions {
    bool enabled = false;
    int rounds = 1;
    float speed = 1;            ///< game speed chosen in each round: 1, 1.5 or 2
    float roundCapSeconds = 1800;  ///< a round still running after this much game time is ended as lost
    std::string policy = "cheapest";  ///< which upgrades to buy (UpgradePolicies())
    int level = 0;              ///< the level to play, counted from 1 as the game shows it (0: the fresh player's first)
    int hashEvery = 0;          ///< print the state hash every N frames (0: never); --record keeps it this often
    bool csv = false;           ///< print rows for the balance lab instead of the summary lines
};

/// The upgrade policies --policy takes, in the order the balance lab lists them: cheapest (any
/// stat), attack (damage and fire rate only), defence (health and regeneration only), balanced (the
/// stat bought least often so far, then the cheapest), none (buys nothing).
const std::vector<std::string>& UpgradePolicies();
/// The columns of the --csv rows: "round" rows, one per round, and "wave" rows, one per wave reached
/// (docs/BALANCE.md). Each row starts with its kind, then these columns.
const std::vector<std::string>& RoundColumns();
const std::vector<std::string>& WaveColumns();

/// The options of the current process (filled by the play command's parser).
AutoplayOptions& CurrentAutoplayOptions();
/// Adds --autoplay, --rounds, --speed, --policy, --level, --hash-every and --csv to the play command.
void AddAutoplayOptions(CLI::App& play);
/// Plays the rounds; returns the process exit code (0, or 1 when the UI could not be driven).
int RunAutoplay(std::uint64_t seed);

}  // namespace Quorrin::Cli
