// Headless boot of the real game: a new runtime, the loading scene, "MainScene" with every manager,
// window and the first level, until AppCore::AppInitialized. Each iteration is a cold runtime (content
// is read and built again; only the OS file cache is warm). The frames counter is how many 1/60 s
// frames the boot took on the deterministic clock.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/platform/platform.h"
#include "game/app/app_boot.h"
#include "game/app/app_core.h"
#include "game/game_types.h"
#include "game/gameplay/mgame.h"
#include "framework/managers/managers.h"

namespace {

using Oskerra::Quorrin::AppCore::AppBoot;
using Oskerra::Quorrin::AppCore::AppCore;

// Frames stepped until the flag; -1 when it never came within a minute of game time.
int BootUntil(Engine::Runtime& runtime, const std::function<bool()>& done) {
    for (int frame = 0; frame < 3600; ++frame) {
        if (done()) return frame;
        runtime.Loop().StepFrames(1);
    }
    return -1;
}

void BM_HeadlessBootToAppInitialized(benchmark::State& state) {
    Oskerra::Quorrin::RegisterGameTypes();  // the benchmark library's main registers nothing of ours
    Engine::Log::SetEnabled(false);
    int frames = 0;
    for (auto _ : state) {
        Engine::Runtime runtime;  // an in-memory player store: a first run
        runtime.Service<Engine::Platform>();
        AppBoot::Start(runtime);
        frames = BootUntil(runtime, [] { return AppCore::AppInitialized.Value(); });
        if (frames < 0) state.SkipWithError("AppInitialized never became true");
        state.PauseTiming();  // tearing the runtime down is not part of the boot
        runtime.GetWorld().Shutdown();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    Engine::Log::SetEnabled(true);
}
BENCHMARK(BM_HeadlessBootToAppInitialized)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessBootToFirstRoundActive(benchmark::State& state) {
    Oskerra::Quorrin::RegisterGameTypes();
    Engine::Log::SetEnabled(false);
    int frames = 0;
    for (auto _ : state) {
        Engine::Runtime runtime;
        runtime.Service<Engine::Platform>();
        AppBoot::Start(runtime);
        frames = BootUntil(runtime, [] {
            auto* game = Trevalo::Core::ManagersCore::Managers::Resolve<Oskerra::Quorrin::AppManagers::MGame>();
            return game && game->RoundIsActive;
        });
        if (frames < 0) state.SkipWithError("the first round never started");
        state.PauseTiming();
        runtime.GetWorld().Shutdown();
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    Engine::Log::SetEnabled(true);
}
BENCHMARK(BM_HeadlessBootToFirstRoundActive)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
