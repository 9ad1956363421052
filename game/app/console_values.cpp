/*
 * Adds the game's own actions and named values to the runtime's automation services. What is
 * registered are callables: a value is looked up when it is read, through helpers that go from a
 * manager to the level and on to its wave controller or tower, and that throw when a link is
 * absent. The names can therefore be registered before a manager or level exists, and a read made
 * too early fails with an error saying what is missing. Values come back as text; the actions
 * return an empty string on success and throw on bad arguments.
 */
#include "game/app/console_values.h"

#include <array>
#include <string>
#include <vector>

#include <string>

#include "engine/automation/actions.h"
#include "engine/automation/tree_dump.h"
#include "engine/automation/values.h"
#include "engine/core/main_loop.h"
#include "engine/core/reflection.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/ui/focus_navigator.h"
#include "framework/managers/managers.h"
#include "framework/ui/ui_manager.h"
#include "engine/assets/json_text.h"
#include "game/config/mdata.h"
#include "game/config/run_history.h"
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

// Resolves the manager again on each call, so no pointer is kept from one read to the next. A null
// result becomes an error carrying `what`, which is why callers pass the name to show.
template <class M>
M& Need(const char* what) {
    M* m = Managers::Resolve<M>();
    if (!m) throw Engine::InvalidOperationError(std::string(what) + " is not registered yet");
    return *m;
}

// The two failures have different messages: without MWorld the error comes from Need, and with
// MWorld but an empty CurrentLevel it comes from here.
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

// A level without a player and a player without a health component end in the same error, so
// callers can use the reference unchecked.
Components::CHealth& TowerHealth() {
    Components::CPlayer* tower = CurrentLevel().Player();
    Components::CHealth* health = tower ? tower->Health() : nullptr;
    if (!health) throw Engine::InvalidOperationError("the level has no tower");
    return *health;
}

// The words that `do pad` accepts for buttons. They are compared exactly, so "A" is not found
// where "a" is.
constexpr std::array<std::pair<const char*, Engine::PadButton>, 14> kPadButtons{{
    {"a", Engine::PadButton::A}, {"b", Engine::PadButton::B}, {"x", Engine::PadButton::X}, {"y", Engine::PadButton::Y},
    {"back", Engine::PadButton::Back}, {"start", Engine::PadButton::Start}, {"leftstick", Engine::PadButton::LeftStick},
    {"rightstick", Engine::PadButton::RightStick}, {"lb", Engine::PadButton::LeftShoulder}, {"rb", Engine::PadButton::RightShoulder},
    {"up", Engine::PadButton::DPadUp}, {"down", Engine::PadButton::DPadDown}, {"left", Engine::PadButton::DPadLeft},
    {"right", Engine::PadButton::DPadRight},
}};
// The array's size is written by hand, so a button added to the engine's enumeration stops the
// build here until the table grows with it. Only the counts are compared, not which buttons are
// listed.
static_assert(kPadButtons.size() == static_cast<std::size_t>(Engine::PadButton::Count), "every controller button has a name");
constexpr std::array<std::pair<const char*, Engine::PadAxis>, 6> kPadAxes{{
    {"leftx", Engine::PadAxis::LeftX}, {"lefty", Engine::PadAxis::LeftY}, {"rightx", Engine::PadAxis::RightX},
    {"righty", Engine::PadAxis::RightY}, {"lt", Engine::PadAxis::LeftTrigger}, {"rt", Engine::PadAxis::RightTrigger},
}};
static_assert(kPadAxes.size() == static_cast<std::size_t>(Engine::PadAxis::Count), "every controller axis has a name");

// Joins the names of either table for an error message; the separator is left out while the text
// is still empty, so "lt" and "rt" give "lt, rt".
template <class Table>
std::string NamesOf(const Table& table) {
    std::string out;
    for (const auto& [name, value] : table) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// `do pad down|up BUTTON`, `do pad axis AXIS VALUE`, `do pad connect|disconnect`: a game controller's
// input, applied in the next frame as the window backend's would be.
std::string Pad(const std::vector<std::string>& args) {
    if (args.size() == 1 && (args[0] == "connect" || args[0] == "disconnect")) {
        Engine::Input::InjectControllerConnected(args[0] == "connect");
        return "";
    }
    if (args.size() == 2 && (args[0] == "down" || args[0] == "up")) {
        for (const auto& [name, button] : kPadButtons)
            if (args[1] == name) {
                Engine::Input::InjectPadButton(button, args[0] == "down");
                return "";
            }
        // Reached only when no name matched, since a match returns from inside the loop.
        throw Engine::KeyNotFoundError("unknown controller button '" + args[1] + "' (buttons: " + NamesOf(kPadButtons) + ")");
    }
    if (args.size() == 3 && args[0] == "axis") {
        const double value = Engine::Automation::ParseNumber(args[2], "the axis value");
        // Written as a negated range so that NaN, for which both comparisons are false, is refused
        // as well. The check comes before the name lookup, so a bad value is reported even when
        // the axis name is also wrong.
        if (!(value >= -1 && value <= 1)) throw Engine::ArgumentOutOfRangeError("value", "An axis value lies from -1 to 1 (a trigger's from 0).");
        for (const auto& [name, axis] : kPadAxes)
            if (args[1] == name) {
                Engine::Input::InjectPadAxis(axis, static_cast<float>(value));
                return "";
            }
        throw Engine::KeyNotFoundError("unknown controller axis '" + args[1] + "' (axes: " + NamesOf(kPadAxes) + ")");
    }
    // A wrong number of arguments or an unknown first word falls through to here: `do pad down`
    // without a button gets the usage, while `do pad down foo` gets the list of buttons.
    throw Engine::ParseError("usage: do pad down|up BUTTON, do pad axis AXIS VALUE, or do pad connect|disconnect");
}

}  // namespace

// AppBoot::Start calls this before it loads the first scene, so managers and the level must be
// looked up inside the lambdas, not in this body.
void RegisterConsoleValues(Engine::Runtime& runtime) {
    auto& actions = runtime.Service<Engine::Automation::Actions>();
    actions.Add("pad", &Pad);
    // Holds the runtime by reference, so the action must not run after that runtime is gone.
    actions.Add("window.focus", [&runtime](const std::vector<std::string>& args) {
        if (args.size() != 1 || (args[0] != "true" && args[0] != "false")) throw Engine::ParseError("usage: do window.focus true|false");
        // Headless only: a desktop window's focus is the desktop's.
        if (runtime.Options().devices != Engine::DeviceMode::Headless) throw Engine::InvalidOperationError("only a headless run's focus can be set");
        runtime.Service<Engine::Platform>().NullWindow().SetFocused(args[0] == "true");
        return std::string();
    });
    auto& values = runtime.Service<Engine::Automation::Values>();
    using AppManagers::MData;
    // Registers one MData field under "data." plus its name. The inner lambda copies only the
    // member pointer and finds MData at each read; `values` is used just while registering.
    auto data = [&values](const char* field, auto member) {
        values.Add(std::string("data.") + field, [member] {
            const auto& value = (Need<MData>("MData").*member).Value();
            // The branch is picked at compile time from the field's type. Without the bool case,
            // true would reach std::to_string and read "1"; a type that std::to_string does not
            // take fails to compile.
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>) return std::string(value ? "true" : "false");
            else if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>) return FormatNumber(value);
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
    data("MusicVolume", &MData::MusicVolume);
    data("EffectsVolume", &MData::EffectsVolume);
    data("ColourBlindSafe", &MData::ColourBlindSafe);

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
        // The spawner's list can hold null entries, which are not counted: five entries with two
        // of them null give 3.
        for (Components::CBot* bot : spawner->SpawnedBots()) live += bot ? 1 : 0;
        return std::to_string(live);
    });
    values.Add("bullets", [] {
        // A bullet that hit is destroyed at the end of its frame: it is no longer in flight.
        int flying = 0;
        // A destroy request on either the bullet or its scene object is enough to leave it out of
        // the count.
        for (Components::CBullet* b : Engine::World::Current().FindObjectsOfType<Components::CBullet>())
            flying += b->IsDestroyRequested() || b->GetSceneObject().IsDestroyRequested() ? 0 : 1;
        return std::to_string(flying);
    });
    values.Add("tower.hp", [] { return FormatNumber(TowerHealth().CurrentHp.Value()); });
    values.Add("tower.maxhp", [] { return FormatNumber(TowerHealth().MaxHp.Value()); });
    values.Add("tutorial.step", [] { return std::to_string(Need<AppManagers::MTutorial>("MTutorial").CurrentStep.Value()); });
    values.Add("focus", [] {
        Engine::FocusNavigator* navigator = Engine::FocusNavigator::Current();
        // A path is given only while the focus ring is shown; with no navigator or a hidden ring
        // the value is "none".
        return navigator && navigator->RingShown() ? Engine::Automation::UiPathOf(*navigator->Focused()) : std::string("none");
    });
    values.Add("controllers", [] { return std::to_string(Engine::Input::ControllerCount()); });
    values.Add("history.rounds", [] { return std::to_string(AppManagers::RunHistory::Load().Totals.Rounds); });
    values.Add("history.last", [] {
        const AppManagers::RunHistoryData h = AppManagers::RunHistory::Load();
        // Calling back() on an empty vector is undefined, so this check must stay ahead of the
        // return.
        if (h.Rounds.empty()) throw Engine::InvalidOperationError("no round has been recorded yet");
        return Engine::ToJsonText(h.Rounds.back());
    });
    values.Add("history.best", [] {
        const AppManagers::RunHistoryData h = AppManagers::RunHistory::Load();
        std::string out;
        // Keeps the order of the list: bests of 12, 0 and 7 give "12,0,7", and an empty list gives
        // "none".
        for (std::int32_t best : h.BestWaveByArena) out += (out.empty() ? "" : ",") + std::to_string(best);
        return out.empty() ? std::string("none") : out;
    });
    values.Add("colorscheme", [] { return Engine::EnumName(Need<AppManagers::MColorSchemes>("MColorSchemes").CurrentColorScheme().Value()); });
}

}  // namespace Oskerra::Quorrin::AppCore
