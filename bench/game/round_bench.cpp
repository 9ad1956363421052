// Frame cost of a round held at a fixed number of live bots, headless, on the real content (see
// scenarios/game_round_scenario.h for how the round is held), beside the same agents and bullets on
// the navigation and physics libraries alone. Each iteration is one whole scenario; the reported
// time is the mean frame, the counters give the median and 95th percentile in milliseconds.
#include <benchmark/benchmark.h>

#include "bench/game/scenarios/game_round_scenario.h"
#include "bench/game/scenarios/raw_libraries_scenario.h"

namespace {

void Report(benchmark::State& state, const Quorrin::Bench::FrameStats& f) {
    state.SetIterationTime(f.meanMs / 1000.0);
    state.counters["median_ms"] = f.medianMs;
    state.counters["p95_ms"] = f.p95Ms;
}

void BM_RoundFrameWithLiveBots(benchmark::State& state) {
    Quorrin::Bench::GameRoundSettings s;
    s.bots = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const Quorrin::Bench::GameRoundResult r = Quorrin::Bench::RunGameRound(s);
        if (!r.ok) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        Report(state, r.frame);
        state.counters["bullets"] = r.averageBullets;
        state.counters["kills"] = r.killsDuringRun;
    }
}
BENCHMARK(BM_RoundFrameWithLiveBots)->Arg(200)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_RawLibrariesFrameWithAgents(benchmark::State& state) {
    Quorrin::Bench::RawLibrariesSettings s;
    s.agents = static_cast<int>(state.range(0));
    s.bullets = static_cast<int>(state.range(1));
    for (auto _ : state) Report(state, Quorrin::Bench::RunRawLibraries(s).frame);
}
BENCHMARK(BM_RawLibrariesFrameWithAgents)->Args({200, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
