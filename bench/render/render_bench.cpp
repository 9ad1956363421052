// Frame time of a busy scene drawn offscreen at 540x960: 500 lit cubes and 2,000 particles.
// Run with SDL_VIDEODRIVER=offscreen where there is no display (Mesa's software renderer then draws).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/main_loop.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/frame_data.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"

namespace {

using namespace Engine;

// A 540x960 window where SDL_VIDEODRIVER says, presenting without waiting; headless without one.
RuntimeOptions SceneOptions(bool window) {
    RuntimeOptions o;
    if (!window) return o;
    o.devices = DeviceMode::Window;
    o.window.vsync = o.window.framePacing = false;
    return o;
}

struct BusyScene {
    explicit BusyScene(bool window) : runtime(SceneOptions(window)) {
        if (window) {
            runtime.Service<Platform>();  // opens the window
            renderer = &runtime.Service<Renderer>();
        }
        World& w = runtime.GetWorld();
        auto* cam = w.CreateObject("Camera")->AddComponent<Camera>();
        cam->GetTransform().SetPosition({0, 14, -22});
        cam->GetTransform().LookAt({0, 0, 0});
        w.CreateObject("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles({50, -30, 0});
        for (int i = 0; i < 500; ++i) {
            auto* o = w.CreateObject("Cube");
            o->GetTransform().SetPosition({float(i % 25 - 12) * 1.2f, 0.5f + float(i / 250), float(i / 25 % 10 - 5) * 1.2f});
            o->GetTransform().SetEulerAngles({0, float(i * 7 % 90), 0});
            o->AddComponent<MeshRenderer>()->SetMaterial(&material);
        }
        // Four fountains of 500 live particles each: 250 per second for 2 s of lifetime.
        for (int i = 0; i < 4; ++i) {
            auto* o = w.CreateObject("Fx");
            o->GetTransform().SetPosition({float(i) * 4 - 6, 1, 0});
            auto* ps = o->AddComponent<ParticleSystem>();
            ps->SetLooping(true);
            ps->SetRateOverTime(250);
            ps->SetStartLifetime(2);
            ps->SetMaxParticles(500);
            ps->SetStartSize(0.3f);
            ps->SetGravity(0.5f);
            particles.push_back(ps);
        }
        runtime.Loop().StepSeconds(2.5f);  // particle counts reach their steady state
    }
    std::size_t ParticleCount() const {
        std::size_t n = 0;
        for (auto* p : particles) n += p->ParticleCount();
        return n;
    }
    Runtime runtime;
    Material material{{0.8f, 0.3f, 0.2f, 1}};
    Renderer* renderer = nullptr;
    std::vector<ParticleSystem*> particles;
};

// Whole frames: simulation, gathering, GL drawing and the swap.
void BM_Frame500LitCubes2000Particles(benchmark::State& state) {
    std::unique_ptr<BusyScene> scene;
    try {
        scene = std::make_unique<BusyScene>(true);
    } catch (const WindowError& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) scene->runtime.Loop().RunFrame(1.0f / 60.0f);
    state.counters["particles"] = double(scene->ParticleCount());
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame500LitCubes2000Particles)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same with the frame read back each time: the read waits until the GPU (llvmpipe's threads)
// has finished, so this bounds the full cost even where presenting does not wait.
void BM_Frame500LitCubes2000ParticlesReadBack(benchmark::State& state) {
    std::unique_ptr<BusyScene> scene;
    try {
        scene = std::make_unique<BusyScene>(true);
    } catch (const WindowError& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) {
        scene->renderer->CaptureNextFrame();
        scene->runtime.Loop().RunFrame(1.0f / 60.0f);
    }
    state.counters["particles"] = double(scene->ParticleCount());
}
BENCHMARK(BM_Frame500LitCubes2000ParticlesReadBack)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The CPU part alone: gathering the frame's draws and particle quads (no window).
void BM_GatherFrame(benchmark::State& state) {
    BusyScene scene(false);
    Render::FrameData frame;
    for (auto _ : state) {
        Render::BuildFrame(frame, 540, 960, {0.4f, 0.4f, 0.4f, 1});
        benchmark::DoNotOptimize(frame.cameras.data());
    }
    state.counters["particles"] = double(scene.ParticleCount());
}
BENCHMARK(BM_GatherFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
