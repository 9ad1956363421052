#include "game/app/console_values.h"

#include <string>

#include "engine/automation/values.h"
#include "engine/core/main_loop.h"
#include "engine/core/reflection.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"
#include "framework/managers/managers.h"
#include "framework/ui/ui_manager.h"
#include "game/config/mdata.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_bullet.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "game/gameplay/wave_controller.h"
#include "game/presentation/mcolor_schemes.h"
#include "game/presentation/mtutorial.h"

namespace Oskerra::Quorrin::AppCore {
namespace {

using Trevalo::Core::ManagersCore::Managers;
using Engine::Automation::FormatNumber;

template <class M>
M& Need(const char* what) {
    M* m = Managers::Resolve<M>();
    if (!m) throw Engine::InvalidOperationError(std::string(what) + " is not registered yet");
    return *m;
}

Core::LevelData& CurrentLevel() {
    Core::LevelData* level = Need<AppManagers::MWorld>("MWorld").CurrentLevel.Value().Get();
    if (!level) throw Engine::InvalidOperationError("no level is loaded");
    return *level;
}

Core::WaveController& Waves() {
    Core::WaveController* waves = CurrentLevel().WaveController();
    if (!waves) throw Engine::InvalidOperationError("the level has no wave controller");
    return *waves;
}

Components::CHealth& TowerHealth() {
    Components::CPlayer* tower = CurrentLevel().Player();
    Components::CHealth* health = tower ? tower->Health() : nullptr;
    if (!health) throw Engine::InvalidOperationError("the level has no tower");
    return *health;
}

}  // namespace

void RegisterConsoleValues(Engine::Runtime& runtime) {
    auto& values = runtime.Service<Engine::Automation::Values>();
    using AppManagers::MData;
    auto data = [&values](const char* field, auto member) {
        values.Add(std::string("data.") + field, [member] {
            const auto& value = (Need<MData>("MData").*member).Value();
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>) return std::string(value ? "true" : "false");
            else return std::to_string(value);
        });
    };
    data("SoundEnabled", &MData::SoundEnabled);
    data("VibrationEnabled", &MData::VibrationEnabled);
    data("Level", &MData::Level);
    data("Money", &MData::Money);
    data("TutorialCompleted", &MData::TutorialCompleted);
    data("TutorialMenuCompleted", &MData::TutorialMenuCompleted);
    data("GamesPlayed", &MData::GamesPlayed);
    data("RoundsPlayed", &MData::RoundsPlayed);
    data("WinsInARow", &MData::WinsInARow);
    data("LosesInARow", &MData::LosesInARow);
    data("Gems", &MData::Gems);
    data("PlayerLvlDmg", &MData::PlayerLvlDmg);
    data("PlayerLvlFireRate", &MData::PlayerLvlFireRate);
    data("PlayerLvlHp", &MData::PlayerLvlHp);
    data("PlayerLvlRegenHp", &MData::PlayerLvlRegenHp);

    values.Add("window", [] {
        auto* window = Need<Trevalo::Core::UI::UIManager>("UIManager").CurrentWindow().Value().Get();
        return window ? Engine::TypeName::ShortOf(*window) : std::string("none");
    });
    values.Add("round.active", [] { return std::string(Need<AppManagers::MGame>("MGame").RoundIsActive ? "true" : "false"); });
    values.Add("wave", [] { return std::to_string(Waves().CurrentWave.Value()); });
    values.Add("wave.timer", [] { return FormatNumber(Waves().WaveTimer.Value()); });
    values.Add("kills", [] { return std::to_string(CurrentLevel().KillCounter.Value()); });
    values.Add("bots", [] {
        Core::BotSpawner* spawner = CurrentLevel().BotSpawner();
        if (!spawner) throw Engine::InvalidOperationError("the level has no bot spawner");
        int live = 0;
        for (Components::CBot* bot : spawner->SpawnedBots()) live += bot ? 1 : 0;
        return std::to_string(live);
    });
    values.Add("bullets", [] {
        // A bullet that hit is destroyed at the end of its frame: it is no longer in flight.
        int flying = 0;
        for (Components::CBullet* b : Engine::World::Current().FindObjectsOfType<Components::CBullet>())
            flying += b->IsDestroyRequested() || b->GetSceneObject().IsDestroyRequested() ? 0 : 1;
        return std::to_string(flying);
    });
    values.Add("tower.hp", [] { return FormatNumber(TowerHealth().CurrentHp.Value()); });
    values.Add("tower.maxhp", [] { return FormatNumber(TowerHealth().MaxHp.Value()); });
    values.Add("tutorial.step", [] { return std::to_string(Need<AppManagers::MTutorial>("MTutorial").CurrentStep.Value()); });
    values.Add("colorscheme", [] { return Engine::EnumName(Need<AppManagers::MColorSchemes>("MColorSchemes").CurrentColorScheme().Value()); });
}

}  // namespace Oskerra::Quorrin::AppCore
