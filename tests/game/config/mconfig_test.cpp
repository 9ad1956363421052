// MConfig's initialisation: required assets, balance tables loaded by name when unassigned, and the
// manager never resolving when a required asset is missing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/asset_database.h"
#include "framework/managers/managers.h"
#include "game/config/mconfig.h"
#include "tests/game/config/app_test.h"

namespace {

using namespace Oskerra::Quorrin;
using AppManagers::MConfig;
using Engine::LogLevel;
using Trevalo::Core::ManagersCore::Managers;

// Prefix of the manager's log lines, which are compared as whole texts.
const std::string P = "<b>[MConfig]:</b> ";

class MConfigTest : public AppTesting::AppTest {
protected:
    // Says which references Create wires. All are on by default, so a test names only those it
    // leaves out.
    struct Assigned {
        bool dev = true, core = true, levels = true, balances = true;
    };

    // Builds the manager the way a scene would: the references are in place before the object
    // wakes up.
    MConfig* Create(Assigned a) {
        Engine::SceneObject* o = World().CreateObject("MConfig");
        // Held inactive while the fields are set. Otherwise the manager could initialise during
        // AddComponent and find its references empty.
        o->SetActive(false);
        auto* config = o->AddComponent<MConfig>();
        if (a.dev) SetRef(*config, "_devConfig", dev.get());
        if (a.core) SetRef(*config, "_coreConfig", core.get());
        if (a.levels) SetRef(*config, "_levelsConfig", levels.get());
        if (a.balances) {
            SetRef(*config, "_enemyBalanceConfig", enemy.get());
            SetRef(*config, "_playerBalanceConfig", player.get());
            SetRef(*config, "_playerBalanceMenuConfig", menu.get());
        }
        o->SetActive(true);
        // Runs a frame, so that initialisation and registration are over when the caller looks.
        Frames(1);
        return config;
    }
    void CopyBalanceResources() {
        for (const char* name : {"EnemyBalanceConfig", "PlayerBalanceConfig", "PlayerBalanceMenuConfig"})
            CopyRealContent(Engine::AssetDatabase::ResourcePath(name));
    }

    // The fixture owns these assets and SetRef hands over plain pointers, so tests can compare
    // addresses to see that the manager passes on the same objects.
    std::unique_ptr<Configs::DevConfig> dev = std::make_unique<Configs::DevConfig>();
    std::unique_ptr<Configs::CoreConfig> core = std::make_unique<Configs::CoreConfig>();
    std::unique_ptr<Configs::LevelsConfig> levels = std::make_unique<Configs::LevelsConfig>();
    std::unique_ptr<Configs::EnemyBalanceConfig> enemy = std::make_unique<Configs::EnemyBalanceConfig>();
    std::unique_ptr<Configs::PlayerBalanceConfig> player = std::make_unique<Configs::PlayerBalanceConfig>();
    std::unique_ptr<Configs::PlayerBalanceMenuConfig> menu = std::make_unique<Configs::PlayerBalanceMenuConfig>();
};

TEST_F(MConfigTest, WithEverythingAssignedItLogsNothingAndHandsOutTheAssetsAsTheyAre) {
    CopyBalanceResources();  // present, but an assigned table is never replaced
    MConfig* config = Create({});
    EXPECT_EQ(Managers::Resolve<MConfig>(), config);
    // Silence also proves that no table was loaded, since loading one writes a log line.
    EXPECT_TRUE(Logged().AllTexts().empty());
    EXPECT_EQ(config->Dev().Get(), dev.get());
    EXPECT_EQ(config->Core().Get(), core.get());
    EXPECT_EQ(config->Levels().Get(), levels.get());
    EXPECT_EQ(config->EnemyBalance().Get(), enemy.get());
    EXPECT_EQ(config->PlayerBalance().Get(), player.get());
    EXPECT_EQ(config->PlayerBalanceMenu().Get(), menu.get());
}

TEST_F(MConfigTest, UnassignedBalanceTablesAreLoadedByNameFromTheResourceFolder) {
    CopyBalanceResources();
    MConfig* config = Create({.balances = false});
    // The exact list fixes the order of the loads and shows that nothing else is logged.
    EXPECT_EQ(Logged().AllTexts(), (std::vector<std::string>{P + "EnemyBalanceConfig is loaded. True", P + "PlayerBalanceConfig is loaded. True",
                                                             P + "PlayerBalanceMenuConfig is loaded. True"}));
    EXPECT_EQ(Managers::Resolve<MConfig>(), config);
    // An empty reference would make the reads below throw, so the test stops here instead.
    ASSERT_TRUE(config->EnemyBalance());
    EXPECT_EQ(config->EnemyBalance()->Items.size(), 30u);
    EXPECT_EQ(config->PlayerBalance()->Items.size(), 25u);
    EXPECT_EQ(config->PlayerBalanceMenu()->Items.size(), 25u);
    // The asset database's shared instance: readers keep the asset, not copies.
    EXPECT_EQ(config->EnemyBalance().Get(), &Engine::AssetDatabase::Current().Load<Configs::EnemyBalanceConfig>("resources/EnemyBalanceConfig.json"));
}

// No resource files are copied, so all three loads fail. Unlike a missing required asset, that is
// only logged as information, and the manager still registers.
TEST_F(MConfigTest, BalanceTablesMissingFromTheResourceFolderLeaveTheReferencesEmptyButStillRegister) {
    MConfig* config = Create({.balances = false});
    EXPECT_EQ(Logged().Texts(LogLevel::Info), (std::vector<std::string>{P + "EnemyBalanceConfig is loaded. False", P + "PlayerBalanceConfig is loaded. False",
                                                                        P + "PlayerBalanceMenuConfig is loaded. False"}));
    EXPECT_TRUE(Logged().Texts(LogLevel::Error).empty());
    EXPECT_EQ(Managers::Resolve<MConfig>(), config);
    EXPECT_FALSE(config->EnemyBalance());
    // The failure is put off until the table is used: reading through an empty reference throws.
    EXPECT_THROW(config->EnemyBalance()->Items.size(), Engine::NullReferenceError);
}

// The checks do not stop at the first gap. Missing assets are listed in the order dev, core,
// levels, followed by one closing line that tells of the abort.
TEST_F(MConfigTest, MissingRequiredAssetsAreEachReportedThenRegistrationIsAborted) {
    struct Case {
        Assigned assigned;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {{.dev = true, .core = false, .levels = false},
         {P + "CoreConfig is not stated", P + "LevelsConfig is not stated", P + "Couldn't initialize due to errors"}},
        {{.dev = false}, {P + "DevConfig is not stated", P + "Couldn't initialize due to errors"}},
        {{.dev = false, .core = false, .levels = false},
         {P + "DevConfig is not stated", P + "CoreConfig is not stated", P + "LevelsConfig is not stated", P + "Couldn't initialize due to errors"}},
    };
    for (const Case& c : cases) {
        // Drops the previous case's messages, as the error list is compared as a whole.
        Logged().Clear();
        MConfig* config = Create(c.assigned);
        EXPECT_EQ(Logged().Texts(LogLevel::Error), c.errors);
        EXPECT_EQ(Managers::Resolve<MConfig>(), nullptr);
        // Removes the manager so that the next case starts without it in the world.
        World().DestroyImmediate(&config->GetSceneObject());
    }
}

TEST_F(MConfigTest, AnAbortedConfigManagerLeavesItsWaitersWithNothingAfterTheTimeOut) {
    Create({.core = false});
    auto waiter = Managers::ResolveAsync<MConfig>();
    // The two waits bracket the time-out: still pending at 29.9 seconds, finished at 30.1.
    Seconds(29.9f);
    EXPECT_FALSE(waiter.IsCompleted());
    Seconds(0.2f);
    // Checked before Result is read. A time-out completes the wait with null and does not throw.
    ASSERT_TRUE(waiter.IsCompleted());
    EXPECT_EQ(waiter.Result(), nullptr);
    EXPECT_EQ(Logged().Count("[ManagersContainer]: Awaiting for Oskerra.Quorrin.AppManagers.MConfig Manager timed out!"), 1);
}

}  // namespace
