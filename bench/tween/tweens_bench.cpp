// 10,000 running tweens advanced per frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/tween/tweens.h"

using namespace Engine;

namespace {

constexpr int kTweens = 10000;

// 10,000 transforms, each with a long local-move tween; one iteration is one frame of the main loop.
void BM_TenThousandTransformTweensPerFrame(benchmark::State& state) {
    Log::SetEnabled(false);
    Runtime runtime;
    for (int i = 0; i < kTweens; ++i) {
        Transform* t = &runtime.GetWorld().CreateObject("T")->GetTransform();
        Tweens::MoveLocal(t, {static_cast<float>(i), 1, 2}, 1e6f).SetEase(Ease::InOutCubic);
    }
    for (auto _ : state) runtime.Loop().RunFrame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * kTweens);
    Log::SetEnabled(true);
}
BENCHMARK(BM_TenThousandTransformTweensPerFrame)->Unit(benchmark::kMicrosecond);

// The runner alone, on float tweens without a target.
void BM_TenThousandValueTweensRunnerOnly(benchmark::State& state) {
    Log::SetEnabled(false);
    Runtime runtime;
    std::vector<float> values(kTweens);
    for (int i = 0; i < kTweens; ++i) Tweens::Value(nullptr, 0, 1, 1e6f, [&values, i](float v) { values[i] = v; }).SetEase(Ease::OutQuad);
    TweenRunner& runner = TweenRunner::Current();
    for (auto _ : state) {
        runner.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    Log::SetEnabled(true);
}
BENCHMARK(BM_TenThousandValueTweensRunnerOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
