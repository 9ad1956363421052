/*
 * Plays whole rounds of the game without a display by finding and clicking elements of its current
 * window, and prints what the rounds earned. RunAutoplay seeds the random numbers, fills the
 * store, boots the game and calls PlayRound once per round with a single Player, whose purchase
 * counts therefore carry over between rounds. PlayRound waits for windows by name, shops, starts
 * the round, then alternates between sampling the managers and running a frame. Waits are counted
 * in frames of fixed length, not in wall time. An Engine::Error thrown on the way ends the whole
 * run in RunAutoplay.
 */
#include "cli/autoplay.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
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
#include "game/app/state_hash.h"
#include "game/config/mdata.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/mworld.h"
#include "game/gameplay/wave_controller.h"

namespace Quorrin::Cli {
namespace {

using namespace Oskerra::Quorrin;
using Trevalo::Core::ManagersCore::Managers;
// Until turns seconds into frames by multiplying by 60, so this step and that factor must change
// together.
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
    std::string arena;   ///< the level template the round played
    std::map<std::string, int> byStat;  ///< round upgrades by stat ("Damage", ...)
};

// One wave as the round reached it: the figures at its start, and how long its bots lasted.
struct WaveRow {
    int wave = 0;             ///< counted from 1
    double start = 0;         ///< game seconds from the round's start
    int money = 0, earned = 0, gems = 0, kills = 0, alive = 0;
    float towerHp = 0;
    int spawned = 0, died = 0;
    // Seconds from the round's start, overwritten by each death; subtracting start gives the clear
    // time, so a start of 40 and a last death at 52.5 make 12.5.
    double lastDeath = 0;
};

// What an upgrade button offers.
struct Offer {
    std::string tabButton, stat, path;
    int price = 0;
};

// Drives the UI of one runtime by element paths under the current window.
class Player {
public:
    Player(Engine::Runtime& runtime, const AutoplayOptions& options) : _loop(runtime.Loop()), _clock(runtime.GetClock()), _options(options) {}

    /// Throws the loop's failure, if the game failed, instead of playing on.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Tested before each frame, so a failure in the last frame of a call surfaces in the
            // next call or in the check at the end of Until.
            if (_loop.Failed()) throw Engine::Error(_loop.Failure());
            _loop.RunFrame(kFrame);
            // Goes by the clock's count and not by i, so the interval holds however the frames are
            // split among calls. Testing for a positive interval first avoids a division by zero.
            if (_options.hashEvery > 0 && _clock.frameCount % _options.hashEvery == 0) PrintHash();
        }
    }
    void Until(const std::function<bool()>& done, float seconds, const char* what) {
        for (int i = 0, n = static_cast<int>(seconds * 60); i < n; ++i) {
            if (done()) return;
            Frames(1);
        }
        // The loop's own failure goes first, as it explains the missed condition better than a
        // timeout does. The condition is tested once more because the last frame may have met it.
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
    // A missing window, element or label reads as empty text, which Price takes as no price.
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

    /// Opens each tab, then buys the affordable upgrade the policy picks among those shown, until it
    /// picks none (at most `limit`). `balance` reads the currency the prices are in. Returns what was
    /// spent; counts each purchase in `bought` and by stat in `byStat` (when given).
    int Buy(const std::string& tabs, const std::array<std::pair<const char*, std::array<const char*, 2>>, 2>& groups,
            const std::function<int()>& balance, int limit, int& bought, std::map<std::string, int>* byStat = nullptr) {
        int spent = 0;
        // Offers are gathered anew for each purchase, since a purchase changes the balance and may
        // change prices. The limit also bounds the visit, at two frames or fewer per pass.
        for (int n = 0; n < limit; ++n) {
            std::vector<Offer> offers;
            for (const auto& [tabButton, stats] : groups) {
                // Drops the last three characters without looking at them, so a tab button's name
                // must be its tab's name plus a suffix of that length.
                const std::string tab = std::string(tabButton).substr(0, std::string(tabButton).size() - 3);  // "AttackTabBtn" -> "AttackTab"
                for (const char* stat : stats) {
                    const std::string path = tabs + "/" + tab + "/" + stat + "/UpgradeBtn";
                    std::optional<int> price = Price(path + "/Cost");
                    if (price && *price <= balance()) offers.push_back({tabButton, stat, path, *price});
                }
            }
            const Offer* best = Pick(offers);
            if (!best) break;
            // Through the tab button, so the upgrade is clicked where a player sees it.
            if (!_tabButtons.empty()) {
                Click(_tabButtons + "/" + best->tabButton);
                Frames(1);
            }
            const int before = balance();
            if (!Click(best->path)) break;
            Frames(1);
            // Without a drop in the balance the purchase counts as refused, and the visit ends
            // instead of trying the same offer up to the limit.
            if (balance() >= before) break;  // refused after all
            spent += before - balance();
            ++bought;
            // Counted even when byStat is null, as it is for the menu, because the balanced policy
            // weighs purchases of the whole run.
            ++_bought[best->stat];
            if (byStat) ++(*byStat)[best->stat];
        }
        return spent;
    }
    // Has to be set again when the window changes, because Buy resolves the path under the current
    // one. While it is empty, Buy clicks no tab.
    void SetTabButtons(std::string path) { _tabButtons = std::move(path); }

private:
    static Trevalo::Core::UI::UIWindow* Window() {
        auto* ui = Managers::Resolve<Trevalo::Core::UI::UIManager>();
        return ui ? ui->CurrentWindow().Value().Get() : nullptr;
    }
    std::optional<int> Price(const std::string& costPath) const {
        const std::string text = Text(costPath);
        // Requiring digits alone also turns away signs, spaces and separators, so std::stoi never
        // sees text it would parse in part.
        if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;  // "MAX" and the like
        return std::stoi(text);
    }

    // The offer the policy buys, or null to buy nothing now. The first offer wins a tie, as the
    // cheapest policy always did.
    const Offer* Pick(const std::vector<Offer>& offers) const {
        const std::string& policy = _options.policy;
        // Filters by stat before prices are compared. The cheapest and balanced policies let all
        // stats through and differ only below; none lets nothing through, so Pick returns null and
        // Buy stops.
        auto allowed = [&policy](const Offer& o) {
            if (policy == "attack") return o.stat == "Damage" || o.stat == "FireRate";
            if (policy == "defence") return o.stat == "Hp" || o.stat == "RegenHp";
            return policy != "none";
        };
        const Offer* best = nullptr;
        for (const Offer& o : offers) {
            if (!allowed(o)) continue;
            if (!best) best = &o;
            else if (policy == "balanced") {
                // The stat bought least often in the run so far wins, and price decides between
                // equal counts: with Damage bought three times and Hp twice, Hp is picked even
                // when it costs more.
                const int mine = Count(o.stat), theirs = Count(best->stat);
                if (mine < theirs || (mine == theirs && o.price < best->price)) best = &o;
            } else if (o.price < best->price) best = &o;
        }
        return best;
    }
    int Count(const std::string& stat) const {
        const auto it = _bought.find(stat);
        return it == _bought.end() ? 0 : it->second;
    }
    void PrintHash() const {
        const std::string text = Oskerra::Quorrin::AppCore::ComputeStateHash().Text();
        if (_options.csv) std::printf("hash,%lld,%s\n", static_cast<long long>(_clock.frameCount), text.c_str());
        else std::printf("frame %lld: state %s\n", static_cast<long long>(_clock.frameCount), text.c_str());
    }

    Engine::MainLoop& _loop;
    const Engine::Clock& _clock;
    const AutoplayOptions& _options;
    std::string _tabButtons;
    std::map<std::string, int> _bought;  // every purchase of the run by stat, menu and rounds
};

// The order settles ties: at equal prices the cheapest policy takes Damage before FireRate, Hp and
// RegenHp. The names are parts of element paths and also keys in Pick and RunAutoplay, so a rename
// must reach those places too.
constexpr std::array<std::pair<const char*, std::array<const char*, 2>>, 2> kGroups{
    {{"AttackTabBtn", {"Damage", "FireRate"}}, {"DefenceTabBtn", {"Hp", "RegenHp"}}}};

// PlayRound compares this with the label on the speed control, so it must match the shown text
// exactly. Values between steps go down: 1.7 gives 1.5x.
std::string SpeedText(float speed) {
    if (speed >= 2) return "2x";
    if (speed >= 1.5f) return "1.5x";
    return "1x";
}

std::string SpeedNumber(float speed) {
    if (speed >= 2) return "2";
    if (speed >= 1.5f) return "1.5";
    return "1";
}

// The level template's name without the mark a clone carries.
std::string ArenaName(const Core::LevelData& level) {
    std::string name = level.GetSceneObject().Name();
    if (const auto at = name.find("(Clone)"); at != std::string::npos) name.erase(at);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// Expects the main menu to appear and ends by clicking the continue button, so that the next call
// can wait for the menu again. The waves vector must come in empty, because its size tells which
// waves already have a row; menuUpgrades is added to, not reset.
RoundSummary PlayRound(Player& p, const AutoplayOptions& o, int& menuUpgrades, std::vector<WaveRow>& waves) {
    RoundSummary s;
    p.Until([&] { return p.WindowName() == "UIWMain"; }, 30, "the main menu");
    auto* data = Managers::Resolve<AppManagers::MData>();
    auto* game = Managers::Resolve<AppManagers::MGame>();
    if (!data || !game) throw Engine::NullReferenceError("autoplay: the game's managers are missing");
    p.Frames(2);
    p.SetTabButtons("SafeArea/TabButtons");
    p.Buy("SafeArea/Tabs", kGroups, [data] { return data->Gems.Value(); }, 20, menuUpgrades);
    // Stored from zero, reported from one: a stored 0 is level 1. Read before the round, so it
    // names the level about to be played.
    s.level = data->Level.Value() + 1;
    p.MustClick("SafeArea/PlayButton");
    p.Until([game] { return game->RoundIsActive; }, 30, "the round start");
    p.Frames(2);

    const double start = Engine::Time::GameTime();
    const int moneyStart = data->Money.Value(), gemsStart = data->Gems.Value();
    int moneySpent = 0;
    // The label is read before each click, so a speed that already fits gets none. If the tries
    // run out, the round goes on at the speed shown.
    for (int tries = 0; tries < 4 && p.Text("SafeArea/TopBar/Speed/Value") != SpeedText(o.speed); ++tries) {
        const bool faster = o.speed > 1;
        if (!p.Click(faster ? "SafeArea/TopBar/Speed/Next" : "SafeArea/TopBar/Speed/Prev")) break;
        // 36 frames make 0.6 seconds of fixed steps, slightly more than the half second during
        // which another click would be lost.
        p.Frames(36);  // the speed buttons take one click per half second
    }
    if (p.Text("SafeArea/TopBar/Speed/Value") != SpeedText(o.speed))
        std::fprintf(stderr, "quorrin: autoplay could not set the speed to %s (shown: %s)\n", SpeedText(o.speed).c_str(),
                     p.Text("SafeArea/TopBar/Speed/Value").c_str());
    p.SetTabButtons("SafeArea/Bottom/Buttons");
    Core::LevelData* level = nullptr;
    double nextShop = start;
    // Which wave each live bot came in, so that a wave's last death is known.
    std::map<const Components::CBot*, std::size_t> botWave;
    // The handlers capture this function's locals by reference, so they are disposed as soon as
    // the round ends, before more frames run.
    std::vector<Engine::Disposable> watching;
    auto liveBots = [](Core::LevelData& l) {
        int live = 0;
        if (Core::BotSpawner* spawner = l.BotSpawner())
            for (Components::CBot* bot : spawner->SpawnedBots()) live += bot ? 1 : 0;
        return live;
    };
    // A wave's row is made when its number changes, also from inside a spawn: the first bot of a wave
    // comes in the frame the wave begins, before this loop looks again, and belongs to that wave.
    auto reachWave = [&](Core::LevelData& l) {
        // CurrentWave counts from zero, so 0 is wave 1; without a wave controller the number is 0
        // and no row is made.
        s.waves = l.WaveController() ? l.WaveController()->CurrentWave.Value() + 1 : 0;
        s.kills = l.KillCounter.Value();
        // A loop, so that a jump over several waves still makes one row for each, with the same
        // figures, and index i holds wave i + 1. With no new wave it does nothing, which lets both
        // the spawn handler and the main loop call this freely.
        while (s.waves > static_cast<int>(waves.size())) {
            WaveRow w;
            w.wave = static_cast<int>(waves.size()) + 1;
            w.start = Engine::Time::GameTime() - start;
            w.money = data->Money.Value();
            // A balance of 80 after a start at 50, with 120 spent on upgrades, gives 80 - 50 + 120
            // = 150 earned.
            w.earned = data->Money.Value() - moneyStart + moneySpent;
            w.gems = data->Gems.Value() - gemsStart;
            w.kills = s.kills;
            w.alive = liveBots(l);
            Components::CPlayer* tower = l.Player();
            w.towerHp = tower && tower->Health() ? tower->Health()->CurrentHp.Value() : 0;
            waves.push_back(w);
        }
    };
    while (game->RoundIsActive) {
        if (auto* world = Managers::Resolve<AppManagers::MWorld>()) level = world->CurrentLevel.Value().Get();
        if (level) {
            // The empty name marks a level not seen yet, so the handlers are subscribed on the
            // first sight of it and not on each pass.
            if (s.arena.empty()) {
                s.arena = ArenaName(*level);
                if (Core::BotSpawner* spawner = level->BotSpawner()) {
                    watching.push_back(spawner->BotAdded.Subscribe([&](Components::CBot* bot) {
                        reachWave(*level);
                        if (waves.empty()) return;
                        botWave[bot] = waves.size() - 1;
                        ++waves.back().spawned;
                    }));
                    watching.push_back(spawner->BotRemoved.Subscribe([&](Components::CBot* bot) {
                        const auto it = botWave.find(bot);
                        // A bot that came before the subscription has no entry; leaving it out
                        // keeps died from exceeding spawned.
                        if (it == botWave.end()) return;
                        WaveRow& w = waves[it->second];
                        ++w.died;
                        w.lastDeath = Engine::Time::GameTime() - start;
                        botWave.erase(it);
                    }));
                }
            }
            reachWave(*level);
        }
        if (Engine::Time::GameTime() >= nextShop) {
            moneySpent += p.Buy("SafeArea/Bottom/Area", kGroups, [data] { return data->Money.Value(); }, 5, s.upgrades, &s.byStat);
            // Counted from the end of the visit, because Buy runs frames of its own and game time
            // moves on meanwhile.
            nextShop = Engine::Time::GameTime() + 1.0;
        }
        // The capped flag keeps the condition from being fired again while the round is still
        // winding down.
        if (Engine::Time::GameTime() - start > o.roundCapSeconds && !s.capped) {
            // The lose condition itself: the developer keys are not there in every build.
            s.capped = true;
            game->LoseConditionReached.Fire();
        }
        p.Frames(1);
    }
    // Taken before the waits below, which run more frames and would lengthen the round's time.
    s.seconds = Engine::Time::GameTime() - start;
    for (Engine::Disposable& d : watching) d.Dispose();
    p.Until([&] { return p.WindowName() == "UIWRoundEnd"; }, 30, "the round-end window");
    s.won = game->LastRoundSummary() && game->LastRoundSummary()->victory;
    p.Frames(180);  // the reward animation credits what the round won
    // Comes after the 180 frames, three seconds of fixed steps, because the reward would otherwise
    // be left out.
    s.money = data->Money.Value() - moneyStart + moneySpent;
    s.gems = data->Gems.Value() - gemsStart;
    p.MustClick("SafeArea/ContinueButton");
    return s;
}

}  // namespace

// The option check accepts these names and Pick tells them apart. Pick treats a name it does not
// know like cheapest, so a new policy needs its own case there.
const std::vector<std::string>& UpgradePolicies() {
    static const std::vector<std::string> policies{"cheapest", "attack", "defence", "balanced", "none"};
    return policies;
}

// Must match the round rows RunAutoplay prints, value for value after the leading tag: the key
// fills the first four columns, then come the round's number, its arena and the figures.
const std::vector<std::string>& RoundColumns() {
    static const std::vector<std::string> columns{"level", "policy", "speed", "seed", "round", "arena", "waves", "kills", "money", "gems",
                                                  "seconds", "menu_upgrades", "round_upgrades", "damage", "firerate", "hp", "regenhp", "capped", "won"};
    return columns;
}

const std::vector<std::string>& WaveColumns() {
    static const std::vector<std::string> columns{"level", "policy", "speed", "seed",   "round", "wave", "start",
                                                  "money", "earned", "gems",  "kills", "tower_hp", "alive", "bots", "clear"};
    return columns;
}

AutoplayOptions& CurrentAutoplayOptions() {
    static AutoplayOptions options;
    return options;
}

void AddAutoplayOptions(CLI::App& play) {
    AutoplayOptions& o = CurrentAutoplayOptions();
    play.add_flag("--autoplay", o.enabled, "With --headless: play rounds through the UI with a simple upgrade policy and print a summary per round");
    play.add_option("--rounds", o.rounds, "Rounds played by --autoplay")->check(AtLeast(1));
    play.add_option("--speed", o.speed, "Game speed --autoplay picks in each round (1, 1.5 or 2)")->check(CLI::IsMember({1.0f, 1.5f, 2.0f}));
    play.add_option("--policy", o.policy, "Upgrades --autoplay buys: cheapest (default), attack, defence, balanced or none")
        ->check(CLI::IsMember(UpgradePolicies()));
    play.add_option("--level", o.level, "Level --autoplay plays, counted from 1 as the game shows it (default: a new player's, 1)")->check(AtLeast(1));
    play.add_option("--hash-every", o.hashEvery, "Print the state hash every N frames with --autoplay; with --record, keep it every N frames (default 60)")
        ->check(AtLeast(1));
    play.add_flag("--csv", o.csv, "With --autoplay: print comma-separated rows for the balance lab instead of the summary lines");
}

int RunAutoplay(std::uint64_t seed) {
    const AutoplayOptions& o = CurrentAutoplayOptions();
    Engine::Random::Seed(seed);
    Engine::Runtime runtime;  // headless, with an in-memory player store
    runtime.Service<Engine::Platform>();
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    store.SetInt("TutorialCompleted", 1);
    store.SetInt("TutorialMenuCompleted", 1);
    // The option counts from 1 and the store from 0, so 3 is stored as 2; a level of 0 writes
    // nothing.
    if (o.level > 0) store.SetInt("Level", o.level - 1);
    if (!o.csv)
        std::printf("autoplay: %d round%s, seed %llu, speed %s\n", o.rounds, o.rounds == 1 ? "" : "s", static_cast<unsigned long long>(seed),
                    SpeedText(o.speed).c_str());
    std::fflush(stdout);
    RoundSummary total;
    int menuUpgrades = 0;
    int wins = 0;
    // The row's key: what the balance lab sorts and merges by.
    const std::string key = std::to_string(o.level > 0 ? o.level : 1) + "," + o.policy + "," + SpeedNumber(o.speed) + "," + std::to_string(seed);
    try {
        AppCore::AppBoot::Start(runtime);
        Player player(runtime, o);
        for (int round = 1; round <= o.rounds; ++round) {
            // menuUpgrades runs on through all rounds, so the difference is this round's share: 6
            // before and 9 after print 3.
            const int menuBefore = menuUpgrades;
            std::vector<WaveRow> waves;
            const RoundSummary s = PlayRound(player, o, menuUpgrades, waves);
            if (o.csv) {
                auto stat = [&s](const char* name) {
                    const auto it = s.byStat.find(name);
                    return it == s.byStat.end() ? 0 : it->second;
                };
                std::printf("round,%s,%d,%s,%d,%d,%d,%d,%.3f,%d,%d,%d,%d,%d,%d,%d,%d\n", key.c_str(), round, s.arena.c_str(), s.waves, s.kills, s.money,
                            s.gems, s.seconds, menuUpgrades - menuBefore, s.upgrades, stat("Damage"), stat("FireRate"), stat("Hp"), stat("RegenHp"),
                            s.capped ? 1 : 0, s.won ? 1 : 0);
                for (std::size_t i = 0; i < waves.size(); ++i) {
                    const WaveRow& w = waves[i];
                    // Cleared: every bot of the wave died, and the next wave began (so no more of them were coming).
                    const bool cleared = w.spawned > 0 && w.died == w.spawned && i + 1 < waves.size();
                    // An empty cell and not a zero, so DrawCharts skips the wave instead of taking
                    // 0 seconds into the median.
                    const std::string clear = cleared ? fmt::format("{:.3f}", w.lastDeath - w.start) : std::string();
                    std::printf("wave,%s,%d,%d,%.3f,%d,%d,%d,%d,%.3f,%d,%d,%s\n", key.c_str(), round, w.wave, w.start, w.money, w.earned, w.gems,
                                w.kills, w.towerHp, w.alive, w.spawned, clear.c_str());
                }
                std::fflush(stdout);
                total.waves += s.waves, total.kills += s.kills, total.money += s.money, total.gems += s.gems;
                total.seconds += s.seconds, total.upgrades += s.upgrades;
                continue;
            }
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
    if (!o.csv)
        std::printf("total: %d rounds, %d won, waves %d, kills %d, money +%d, gems %+d, survived %.1f s, upgrades %d in the menu and %d in rounds\n",
                    o.rounds, wins, total.waves, total.kills, total.money, total.gems, total.seconds, menuUpgrades, total.upgrades);
    runtime.GetWorld().Shutdown();
    return 0;
}

}  // namespace Quorrin::Cli
