#include "bench/game/scenarios/game_round_scenario.h"

#include <sys/resource.h>
#include <time.h>

#include <array>
#include <cmath>
#include <functional>
#include <random>

#include "engine/assets/asset_database.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/type_name.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_renderer.h"
#include "framework/managers/managers.h"
#include "framework/ui/ui_manager.h"
#include "game/app/app_boot.h"
#include "game/app/app_core.h"
#include "game/config/levels_config.h"
#include "game/game_types.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_bullet.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "game/screens/uiw_main.h"

namespace Quorrin::Bench {

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;  // kibibytes on Linux
}

namespace {

using namespace Oskerra::Quorrin;
using Trevalo::Core::ManagersCore::Managers;
constexpr float kFrame = 1.0f / 60.0f;

// The mix the arena is refilled with: mostly regular bots, some fast ones driving past the tower,
// an occasional big one. Bosses are left out, as the early waves' rows have none.
constexpr std::array<BotUnitType, 5> kMix{BotUnitType::Regular, BotUnitType::Regular, BotUnitType::Fast,
                                          BotUnitType::Regular, BotUnitType::Big};

std::string CurrentWindowName() {
    auto* ui = Managers::Resolve<Trevalo::Core::UI::UIManager>();
    if (!ui) return "";
    Trevalo::Core::UI::UIWindow* w = ui->CurrentWindow().Value().Get();
    return w ? Engine::TypeName::ShortOf(*w) : "";
}

bool StepUntil(Engine::MainLoop& loop, const std::function<bool()>& done, int maxFrames, int* stepped = nullptr) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) {
            if (stepped) *stepped = i;
            return true;
        }
        loop.RunFrame(kFrame);
    }
    return done();
}

// Where the bench puts the bots it adds in an arena that asks for it: evenly by area between the
// layout's radii around its ring centre, from a generator of its own (the game's global one keeps
// its sequence).
class Placement {
public:
    explicit Placement(const ArenaLayout& layout) : _layout(layout) {}
    bool Active() const { return _layout.benchPlacesBots; }
    Engine::Vec3 Next() {
        std::uniform_real_distribution<float> unit(0, 1);
        const float angle = unit(_random) * 6.2831853f;
        const float r0 = _layout.ringMin, r1 = _layout.ringMax;
        const float radius = std::sqrt(r0 * r0 + unit(_random) * (r1 * r1 - r0 * r0));
        return _layout.ringCentre + Engine::Vec3{std::cos(angle) * radius, 0, std::sin(angle) * radius};
    }

private:
    const ArenaLayout& _layout;
    std::mt19937 _random{12345};
};

// Refills the tower and tops the bot count up to `target`; returns the live count before spawning.
int HoldRound(Core::LevelData& level, int target, std::size_t& next, Placement& placement) {
    if (Components::CPlayer* tower = level.Player())
        if (Components::CHealth* health = tower->Health()) {
            health->MaxHp = 1.0e9f;
            health->CurrentHp = 1.0e9f;
        }
    Core::BotSpawner* spawner = level.BotSpawner();
    if (!spawner) throw Engine::NullReferenceError("the level has no BotSpawner");
    const int live = static_cast<int>(spawner->SpawnedBots().size());
    for (int i = live; i < target; ++i) {
        const BotUnitType type = kMix[next++ % kMix.size()];
        Components::CBot* bot = spawner->Spawn(type);
        bot->Init(type, level.CurrentWaveData());
        // Moved in the frame it was made, as the spawner itself moves it: its agent joins the crowd
        // there at the next navigation update.
        if (placement.Active()) bot->GetTransform().SetPosition(placement.Next());
    }
    return live;
}

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Adds one rendered frame's figures to `sum`.
void AddFrameSplit(Engine::Runtime& runtime, RenderSplit& sum) {
    auto& renderer = runtime.Service<Engine::Renderer>();
    const Engine::Renderer::Timings& t = renderer.LastTimings();
    if (auto* ui = runtime.FindService<Engine::UiRenderer>()) sum.uiPassMs += ui->LastStats().seconds * 1e3;
    sum.gatherMs += t.gather * 1e3;
    sum.presentMs += t.present * 1e3;
    if (const Engine::Render::RenderBackend* b = renderer.Backend()) {
        const Engine::Render::DrawStats& d = b->LastStats();
        sum.driverMs += d.driverSeconds * 1e3;
        sum.waitMs += d.waitSeconds * 1e3;
        sum.backendMs += (t.draw - d.driverSeconds) * 1e3;
        sum.triangles += static_cast<double>(d.triangles);
        sum.drawCalls += d.drawCalls;
        sum.uploadKiB += static_cast<double>(d.uploadBytes) / 1024.0;
    }
}

int LiveBullets(Engine::World& world) {
    int n = 0;
    for (auto* b : world.FindObjectsOfType<Components::CBullet>())
        if (!b->GetSceneObject().IsDestroyRequested()) ++n;
    return n;
}

// Boots to the main menu as a returning player (both tutorials done, so the menu is interactive and
// the round is plain); false with `error` set when it never opens.
bool Boot(Engine::Runtime& runtime, const ArenaLayout& layout, GameRoundResult& r) {
    Engine::MainLoop& loop = runtime.Loop();
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    store.SetInt("TutorialCompleted", 1);
    store.SetInt("TutorialMenuCompleted", 1);
    // Idempotent: `quorrin bench` registered at start, the benchmark program did not.
    RegisterGameTypes();
    if (layout.levelTemplate != LayoutOf(Arena::Standard).levelTemplate) {
        // A bench-only arena: the level list the main scene will read holds it alone (the asset is
        // loaded once and shared, so the game sees this list).
        Engine::AssetDatabase& assets = runtime.Service<Engine::AssetDatabase>();
        auto& levels = assets.Load<Configs::LevelsConfig>("configs/LevelsConfig.json");
        levels.Levels = {&assets.LoadTemplate(layout.levelTemplate)};
        // The start's content check holds the interval and the per-level entries to the list; the
        // large arena plays as the first level does.
        levels.Interval = {0, 0};
        if (levels.WavesToClear.size() > 1) levels.WavesToClear.resize(1);
        store.SetInt("Level", 0);
    }
    const auto bootStart = FrameTimer::Clock::now();
    AppCore::AppBoot::Start(runtime);
    if (!StepUntil(loop, [] { return CurrentWindowName() == "UIWMain"; }, 600, &r.bootFrames)) {
        r.error = loop.Failed() ? loop.Failure() : "the main menu never opened";
        return false;
    }
    r.bootMs = std::chrono::duration<double, std::milli>(FrameTimer::Clock::now() - bootStart).count();
    return true;
}

GameRoundResult Run(const GameRoundSettings& s, Engine::Runtime& runtime) {
    GameRoundResult r;
    Engine::MainLoop& loop = runtime.Loop();
    runtime.Service<Engine::Platform>();  // opens the offscreen window of a rendered run
    if (s.rendered) runtime.Service<Engine::Renderer>();
    const ArenaLayout& layout = LayoutOf(s.arena);
    if (!Boot(runtime, layout, r)) return r;

    auto* menu = runtime.GetWorld().FindObjectOfType<UI::UIWMain>();
    Engine::Transform* play = menu ? menu->GetTransform().Find("SafeArea/PlayButton") : nullptr;
    Engine::Button* button = play ? play->GetSceneObject().GetComponent<Engine::Button>() : nullptr;
    if (!button) {
        r.error = "the main menu has no SafeArea/PlayButton";
        return r;
    }
    loop.RunFrame(kFrame);
    button->Click();
    auto* game = Managers::Resolve<AppManagers::MGame>();
    if (!StepUntil(loop, [game] { return game && game->RoundIsActive; }, 600)) {
        r.error = "the round never started";
        return r;
    }
    Core::LevelData* level = Managers::Resolve<AppManagers::MWorld>()->CurrentLevel.Value().Get();
    if (!level) {
        r.error = "no level after the round start";
        return r;
    }
    // The level reads its first wave row a second into the round; bots made before would carry an
    // empty row (no health) and die at once.
    if (!StepUntil(loop, [level] { return level->CurrentWaveData().WaveNumber > 0; }, 600)) {
        r.error = "the first wave never started";
        return r;
    }
    const int killsBefore = level->KillCounter.Value();
    std::size_t next = 0;
    Placement placement(layout);
    for (int i = 0; i < s.warmupFrames; ++i) {
        HoldRound(*level, s.bots, next, placement);
        loop.RunFrame(kFrame);
    }
    FrameTimer timer;
    double botSum = 0, bulletSum = 0;
    int bulletSamples = 0;
    RenderSplit split;
    const double processCpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID), mainCpu = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    for (int i = 0; i < s.frames; ++i) {
        // Topping up is the benchmark's own work: it stays outside the timed frame.
        botSum += HoldRound(*level, s.bots, next, placement);
        timer.Begin();
        loop.RunFrame(kFrame);
        timer.End();
        if (s.rendered) AddFrameSplit(runtime, split);
        if (i % 10 == 0) {
            bulletSum += LiveBullets(runtime.GetWorld());
            ++bulletSamples;
        }
        if (!game->RoundIsActive) {
            r.error = "the round ended during the measurement";
            return r;
        }
    }
    if (s.rendered && s.frames > 0) {
        const double others = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processCpu) - (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - mainCpu);
        const double n = s.frames;
        split.uiPassMs /= n, split.gatherMs /= n, split.backendMs /= n, split.driverMs /= n, split.waitMs /= n, split.presentMs /= n;
        split.triangles /= n, split.drawCalls /= n, split.uploadKiB /= n;
        split.otherThreadsCpuMs = others * 1e3 / n;
        r.render = split;
    }
    if (s.rendered && !s.screenshot.empty()) {
        HoldRound(*level, s.bots, next, placement);
        auto& renderer = runtime.Service<Engine::Renderer>();
        renderer.CaptureNextFrame();
        loop.RunFrame(kFrame);
        if (renderer.LastCapture().Empty()) {
            r.error = "no frame was captured for the screenshot";
            return r;
        }
        renderer.LastCapture().WritePng(s.screenshot);
    }
    r.frame = timer.Summary();
    r.averageBots = s.frames > 0 ? botSum / s.frames : 0;
    r.averageBullets = bulletSamples > 0 ? bulletSum / bulletSamples : 0;
    r.killsDuringRun = level->KillCounter.Value() - killsBefore;
    r.ok = true;
    return r;
}

}  // namespace

double BootToMenu(std::string& error, const std::function<void(double)>& atMenu) {
    const bool logWas = Engine::Log::Enabled();
    Engine::Log::SetEnabled(false);
    GameRoundResult r;
    bool ok = false;
    {
        Engine::Runtime runtime;
        try {
            ok = Boot(runtime, LayoutOf(Arena::Standard), r);
            if (ok && atMenu) atMenu(r.bootMs);
        } catch (const Engine::Error& e) {
            r.error = e.what();
        }
        runtime.GetWorld().Shutdown();
    }
    AppCore::AppCore::ResetForNewRun();
    Engine::Log::SetEnabled(logWas);
    error = r.error;
    return ok ? r.bootMs : -1;
}

GameRoundResult RunGameRound(const GameRoundSettings& settings) {
    const bool logWas = Engine::Log::Enabled();
    Engine::Log::SetEnabled(false);
    GameRoundResult r;
    {
        // Sound and rumble stay recorded in every run: the figures are about frames, not the mixer.
        Engine::RuntimeOptions options;
        if (settings.rendered) {
            options.devices = Engine::DeviceMode::Offscreen;
            options.window.width = settings.width;
            options.window.height = settings.height;
            options.window.vsync = false;
            options.window.framePacing = false;
            options.deviceAudio = options.deviceHaptics = false;
        }
        Engine::Runtime runtime(options);  // an in-memory player store
        try {
            r = Run(settings, runtime);
        } catch (const Engine::Error& e) {
            r.ok = false;
            r.error = e.what();
        }
        runtime.GetWorld().Shutdown();
    }
    AppCore::AppCore::ResetForNewRun();
    Engine::Input::Reset();
    Engine::Log::SetEnabled(logWas);
    return r;
}

}  // namespace Quorrin::Bench
