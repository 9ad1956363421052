#pragma once
// `quorrin balance`: the balance lab. `sweep` runs autoplay over seeds x upgrade policies x game
// speeds x levels in a pool of worker processes of this binary, writes one CSV row per round (and
// one per wave reached) and draws charts with gnuplot; `--shard I/N` runs one slice of a sweep,
// `merge` puts the slices together, `charts` draws a folder's charts again. docs/BALANCE.md.

namespace CLI { class App; }

namespace Quorrin::Cli {

/// Adds `balance` with `sweep`, `merge` and `charts`.
void AddBalanceCommand(CLI::App& app);

}  // namespace Quorrin::Cli
