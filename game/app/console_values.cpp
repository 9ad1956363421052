#include "game/app/console_values.h"

#include <string>

#include "engine/automation/values.h"
#include "engine/core/main_loop.h"
#include "engine/core/type_name.h"
#include "framework/managers/managers.h"
#include "framework/ui/ui_manager.h"
#include "game/config/mdata.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "game/gameplay/wave_controller.h"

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
    values.Add("tower.hp", [] { return FormatNumber(TowerHealth().CurrentHp.Value()); });
    values.Add("tower.maxhp", [] { return FormatNumber(TowerHealth().MaxHp.Value()); });
}

}  // namespace Oskerra::Quorrin::AppCore
