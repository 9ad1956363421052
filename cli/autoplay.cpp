#include "cli/autoplay.h"

#include <CLI/CLI.hpp>

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "cli/command.h"
#include "engine/core/errors.h"
#include "engine/core/main_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/type_name.h"
#include "engine/platform/platform.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "framework/managers/managers.h"
#include "framework/ui/ui_manager.h"
#include "game/app/app_boot.h"
#include "game/config/mdata.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "game/gameplay/wave_controller.h"

namespace Quorrin::Cli {
namespace {

using namespace Oskerra::Quorrin;
using Trevalo::Core::ManagersCore::Managers;
constexpr float kFrame = 1.0f / 60.0f;

struct RoundSummary {
    int waves = 0;
    int kills = 0;
    int money = 0;      ///< earned: the balance's rise plus what upgrades cost
    int gems = 0;
    double seconds = 0;  ///< game time from the round's start to the tower's fall
    int upgrades = 0;    ///< bought during the round
    int level = 0;       ///< one-based level played
    bool won = false;    ///< the arena was cleared
    bool capped = false;
};

// Drives the UI of one runtime by element paths under the current window.
class Player {
public:
    explicit Player(Engine::Runtime& runtime) : _loop(runtime.Loop()) {}

    /// Throws the loop's failure, if the game failed, instead of playing on.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (_loop.Failed()) throw Engine::Error(_loop.Failure());
            _loop.RunFrame(kFrame);
        }
    }
    void Until(const std::function<bool()>& done, float seconds, const char* what) {
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
            if (done()) return;
            Frames(1);
        }
        if (_loop.Failed()) throw Engine::Error(_loop.Failure());
        if (!done()) throw Engine::InvalidOperationError(std::string("autoplay: ") + what + " did not happen in time");
    }
    std::string WindowName() const {
        Trevalo::Core::UI::UIWindow* w = Window();
        return w ? Engine::TypeName::ShortOf(*w) : "";
    }
    Engine::SceneObject* Element(const std::string& path) const {
        Trevalo::Core::UI::UIWindow* w = Window();
        Engine::Transform* t = w ? w->GetTransform().Find(path) : nullptr;
        return t ? &t->GetSceneObject() : nullptr;
    }
    std::string Text(const std::string& path) const {
        Engine::SceneObject* o = Element(path);
        Engine::TextLabel* label = o ? o->GetComponent<Engine::TextLabel>() : nullptr;
        return label ? label->Text() : "";
    }
    /// Clicks the button at `path` if it is shown and interactable; false otherwise.
    bool Click(const std::string& path) {
        Engine::SceneObject* o = Element(path);
        Engine::Button* b = o ? o->GetComponent<Engine::Button>() : nullptr;
        if (!b || !o->ActiveInHierarchy() || !b->IsInteractable()) return false;
        b->Click();
        return true;
    }
    void MustClick(const std::string& path) {
        if (!Click(path)) throw Engine::InvalidOperationError("autoplay: cannot click " + path + " in " + WindowName());
    }

    /// Opens each tab, then buys the cheapest affordable upgrade shown, until none is affordable
    /// (at most `limit`). `balance` reads the currency the prices are in. Returns what was spent.
    int BuyCheapest(const std::string& tabs, const std::array<std::pair<const char*, std::array<const char*, 2>>, 2>& groups,
                    const std::function<int()>& balance, int limit, int& bought) {
        int spent = 0;
        for (int n = 0; n < limit; ++n) {
            std::optional<int> bestPrice;
            std::string bestTab, bestPath;
            for (const auto& [tabButton, stats] : groups) {
                const std::string tab = std::string(tabButton).substr(0, std::string(tabButton).size() - 3);  // "AttackTabBtn" -> "AttackTab"
                for (const char* stat : stats) {
                    const std::string path = tabs + "/" + tab + "/" + stat + "/UpgradeBtn";
                    std::optional<int> price = Price(path + "/Cost");
                    if (price && *price <= balance() && (!bestPrice || *price < *bestPrice)) bestPrice = price, bestTab = tabButton, bestPath = path;
                }
            }
            if (!bestPrice) break;
            // Through the tab button, so the upgrade is clicked where a player sees it.
            if (!_tabButtons.empty()) {
                Click(_tabButtons + "/" + bestTab);
                Frames(1);
            }
            const int before = balance();
            if (!Click(bestPath)) break;
            Frames(1);
            if (balance() >= before) break;  // refused after all
            spent += before - balance();
            ++bought;
        }
        return spent;
    }
    void SetTabButtons(std::string path) { _tabButtons = std::move(path); }

private:
    static Trevalo::Core::UI::UIWindow* Window() {
        auto* ui = Managers::Resolve<Trevalo::Core::UI::UIManager>();
        return ui ? ui->CurrentWindow().Value().Get() : nullptr;
    }
    std::optional<int> Price(const std::string& costPath) const {
        const std::string text = Text(costPath);
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;  // "MAX" and the like
        return std::stoi(text);
    }

    Engine::MainLoop& _loop;
    std::string _tabButtons;
};

constexpr std::array<std::pair<const char*, std::array<const char*, 2>>, 2> kGroups{
    {{"AttackTabBtn", {"Damage", "FireRate"}}, {"DefenceTabBtn", {"Hp", "RegenHp"}}}};

std::string SpeedText(float speed) {
    if (speed >= 2) return "2x";
    if (speed >= 1.5f) return "1.5x";
    return "1x";
}

RoundSummary PlayRound(Player& p, const AutoplayOptions& o, int& menuUpgrades) {
    RoundSummary s;
    p.Until([&] { return p.WindowName() == "UIWMain"; }, 30, "the main menu");
    auto* data = Managers::Resolve<AppManagers::MData>();
    auto* game = Managers::Resolve<AppManagers::MGame>();
    if (!data || !game) throw Engine::NullReferenceError("autoplay: the game's managers are missing");
    p.Frames(2);
    p.SetTabButtons("SafeArea/TabButtons");
    p.BuyCheapest("SafeArea/Tabs", kGroups, [data] { return data->Gems.Value(); }, 20, menuUpgrades);
    s.level = data->Level.Value() + 1;
    p.MustClick("SafeArea/PlayButton");
    p.Until([game] { return game->RoundIsActive; }, 30, "the round start");
    p.Frames(2);

    const double start = Engine::Time::GameTime();
    const int moneyStart = data->Money.Value(), gemsStart = data->Gems.Value();
    int moneySpent = 0;
    for (int tries = 0; tries < 4 && p.Text("SafeArea/TopBar/Speed/Value") != SpeedText(o.speed); ++tries) {
        const bool faster = o.speed > 1;
        if (!p.Click(faster ? "SafeArea/TopBar/Speed/Next" : "SafeArea/TopBar/Speed/Prev")) break;
        p.Frames(36);  // the speed buttons take one click per half second
    }
    if (p.Text("SafeArea/TopBar/Speed/Value") != SpeedText(o.speed))
        std::fprintf(stderr, "quorrin: autoplay could not set the speed to %s (shown: %s)\n", SpeedText(o.speed).c_str(),
                     p.Text("SafeArea/TopBar/Speed/Value").c_str());
    p.SetTabButtons("SafeArea/Bottom/Buttons");
    Core::LevelData* level = nullptr;
    double nextShop = start;
    while (game->RoundIsActive) {
        if (auto* world = Managers::Resolve<AppManagers::MWorld>()) level = world->CurrentLevel.Value().Get();
        if (level) {
            s.waves = level->WaveController() ? level->WaveController()->CurrentWave.Value() + 1 : 0;
            s.kills = level->KillCounter.Value();
        }
        if (Engine::Time::GameTime() >= nextShop) {
            moneySpent += p.BuyCheapest("SafeArea/Bottom/Area", kGroups, [data] { return data->Money.Value(); }, 5, s.upgrades);
            nextShop = Engine::Time::GameTime() + 1.0;
        }
        if (Engine::Time::GameTime() - start > o.roundCapSeconds && !s.capped) {
            // The lose condition itself: the developer keys are not there in every build.
            s.capped = true;
            game->LoseConditionReached.Fire();
        }
        p.Frames(1);
    }
    s.seconds = Engine::Time::GameTime() - start;
    p.Until([&] { return p.WindowName() == "UIWRoundEnd"; }, 30, "the round-end window");
    s.won = game->LastRoundSummary() && game->LastRoundSummary()->victory;
    p.Frames(180);  // the reward animation credits what the round won
    s.money = data->Money.Value() - moneyStart + moneySpent;
    s.gems = data->Gems.Value() - gemsStart;
    p.MustClick("SafeArea/ContinueButton");
    return s;
}

}  // namespace

AutoplayOptions& CurrentAutoplayOptions() {
    static AutoplayOptions options;
    return options;
}

void AddAutoplayOptions(CLI::App& play) {
    AutoplayOptions& o = CurrentAutoplayOptions();
    play.add_flag("--autoplay", o.enabled, "With --headless: play rounds through the UI with a simple upgrade policy and print a summary per round");
    play.add_option("--rounds", o.rounds, "Rounds played by --autoplay")->check(AtLeast(1));
    play.add_option("--speed", o.speed, "Game speed --autoplay picks in each round (1, 1.5 or 2)")->check(CLI::IsMember({1.0f, 1.5f, 2.0f}));
}

int RunAutoplay(std::uint64_t seed) {
    const AutoplayOptions& o = CurrentAutoplayOptions();
    Engine::Random::Seed(seed);
    Engine::Runtime runtime;  // headless, with an in-memory player store
    runtime.Service<Engine::Platform>();
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    store.SetInt("TutorialCompleted", 1);
    store.SetInt("TutorialMenuCompleted", 1);
    std::printf("autoplay: %d round%s, seed %llu, speed %s\n", o.rounds, o.rounds == 1 ? "" : "s", static_cast<unsigned long long>(seed),
                SpeedText(o.speed).c_str());
    std::fflush(stdout);
    RoundSummary total;
    int menuUpgrades = 0;
    int wins = 0;
    try {
        AppCore::AppBoot::Start(runtime);
        Player player(runtime);
        for (int round = 1; round <= o.rounds; ++round) {
            const int menuBefore = menuUpgrades;
            const RoundSummary s = PlayRound(player, o, menuUpgrades);
            std::printf("round %d: level %d, %s, waves %d, kills %d, money +%d, gems %+d, survived %.1f s, upgrades %d in the menu and %d in the round%s\n",
                        round, s.level, s.won ? "won" : "lost", s.waves, s.kills, s.money, s.gems, s.seconds, menuUpgrades - menuBefore, s.upgrades,
                        s.capped ? " (ended at the cap)" : "");
            std::fflush(stdout);
            total.waves += s.waves, total.kills += s.kills, total.money += s.money, total.gems += s.gems;
            total.seconds += s.seconds, total.upgrades += s.upgrades;
            wins += s.won ? 1 : 0;
        }
    } catch (const Engine::Error& e) {
        ReportFailure(e.what());
        runtime.GetWorld().Shutdown();
        return kExitFailed;
    }
    std::printf("total: %d rounds, %d won, waves %d, kills %d, money +%d, gems %+d, survived %.1f s, upgrades %d in the menu and %d in rounds\n",
                o.rounds, wins, total.waves, total.kills, total.money, total.gems, total.seconds, menuUpgrades, total.upgrades);
    runtime.GetWorld().Shutdown();
    return 0;
}

}  // namespace Quorrin::Cli
