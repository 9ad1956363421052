// Per-frame cost of the behaviour dispatch: 10,000 behaviours with empty per-frame hooks.
#include <benchmark/benchmark.h>

#include "engine/core/main_loop.h"

namespace {

// Measures what the main loop spends on behaviours that do nothing, and what a short-lived clone
// costs. The empty override gives the loop a hook to call, so the time measured is dispatch rather
// than work.
class Empty : public Engine::Behaviour {
protected:
    void EachFrame() override {}
};

void BM_DispatchEmptyBehaviours(benchmark::State& state) {
    Engine::Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) runtime.GetWorld().CreateObject("B")->AddComponent<Empty>();
    runtime.Loop().RunFrame(1.0f / 60.0f);  // first frame runs the starts
    for (auto _ : state) runtime.Loop().RunFrame(1.0f / 60.0f);
    // Counts one item per behaviour per frame, so rates for 1,000 and 10,000 compare directly.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DispatchEmptyBehaviours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Each iteration times a clone of a root with four children, its destruction and one whole frame.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    Engine::Runtime runtime;
    auto tmpl = Engine::SceneObject::CreateDetached("T");
    for (int i = 0; i < 4; ++i) runtime.GetWorld().CreateObject("Child", &tmpl->GetTransform());
    for (auto _ : state) {
        auto* o = runtime.GetWorld().Instantiate(tmpl.get());
        runtime.GetWorld().Destroy(o);
        runtime.Loop().RunFrame(1.0f / 60.0f);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
