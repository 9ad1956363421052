// 10,000 concurrent tasks waiting on game-time delays: the cost of parking and resuming them, and of
// a frame in which none of them is due.
#include <benchmark/benchmark.h>

#include "engine/async/awaitables.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"

using namespace Engine;

namespace {

constexpr int kTasks = 10000;

Task<> Wait(float seconds, int& done) {
    co_await Delay(seconds);
    ++done;
}

// Starts 10,000 tasks with delays spread over 0.1..0.5 s and steps frames until all resumed.
void BM_TenThousandDelaysResumed(benchmark::State& state) {
    Log::SetEnabled(false);
    Runtime runtime;
    for (auto _ : state) {
        int done = 0;
        for (int i = 0; i < kTasks; ++i) Wait(0.1f + 0.4f * static_cast<float>(i % 97) / 96.0f, done).Forget();
        while (done < kTasks) runtime.Loop().RunFrame(1.0f / 60.0f);
        benchmark::DoNotOptimize(done);
    }
    state.SetItemsProcessed(state.iterations() * kTasks);
    Log::SetEnabled(true);
}
BENCHMARK(BM_TenThousandDelaysResumed)->Unit(benchmark::kMillisecond);

// One frame with 10,000 tasks parked on a delay that is not yet due.
void BM_FrameWithTenThousandPendingDelays(benchmark::State& state) {
    Log::SetEnabled(false);
    Runtime runtime;
    int done = 0;
    for (int i = 0; i < kTasks; ++i) Wait(1e6f, done).Forget();
    for (auto _ : state) runtime.Loop().RunFrame(1.0f / 60.0f);
    Log::SetEnabled(true);
}
BENCHMARK(BM_FrameWithTenThousandPendingDelays)->Unit(benchmark::kMicrosecond);

}  // namespace
