// The colour-scheme manager: the first scheme and each change rule over real level loads, the forced
// scheme, the level formula, materials restored from the scheme last applied, the colour-blind-safe
// colours written over the scheme while the player's setting is on, and the failures.
#include <gtest/gtest.h>

#include <set>

#include "framework/managers/managers.h"
#include "tests/game/presentation/color_schemes_fixture.h"

namespace {

using namespace Oskerra::Quorrin;
using Configs::ColorSchemeChangeLogic;
using Configs::ColorSchemes;
using Tests::Presentation::kBlue;
using Tests::Presentation::kGreen;
using Tests::Presentation::kRed;
using Tests::Presentation::kWhite;
using Trevalo::Core::ManagersCore::Managers;

class MColorSchemesTest : public Tests::Presentation::ColorSchemesTest {
protected:
    // The schemes overlap only in part, so a switch from 1 to 2, for example, has to put the wall
    // back and a colour left over from the last scheme shows. The calls also fix the order in
    // assets: assets[0] is scheme 1 and assets[1] scheme 2, which later tests index.
    MColorSchemesTest() {
        Scheme(ColorSchemes::ColorScheme1, {floor.get(), wall.get()}, {kRed, kRed});
        Scheme(ColorSchemes::ColorScheme2, {floor.get(), accent.get()}, {kGreen, kGreen});
        Scheme(ColorSchemes::ColorScheme3, {wall.get()}, {kBlue});
    }
    /// What each scheme of the constructor paints, from the default colours.
    std::vector<Engine::Color> Painted(ColorSchemes s) const {
        // A material the scheme does not list must read its default, so the tests compare all
        // three: scheme 2 gives green, kWall, green.
        switch (s) {
            case ColorSchemes::ColorScheme1: return {kRed, kRed, kAccent};
            case ColorSchemes::ColorScheme2: return {kGreen, kWall, kGreen};
            default: return {kFloor, kBlue, kAccent};
        }
    }
    // Call it before Place: the manager picks its first scheme and binds the change rule while it
    // starts.
    void Progression(int interval) {
        config->ChangeLogic = ColorSchemeChangeLogic::ChangeWithLevelProgression;
        config->Interval = interval;
    }
};

TEST_F(MColorSchemesTest, TheForcedSchemeIsAppliedOnceAndLevelLoadsChangeNothing) {
    config->ForceSpecificScheme = true;
    config->ForcedScheme = ColorSchemes::ColorScheme3;
    Place();
    ASSERT_EQ(Managers::Resolve<AppManagers::MColorSchemes>(), schemes);
    EXPECT_EQ(Current(), ColorSchemes::ColorScheme3);
    EXPECT_EQ(Colours(), Painted(ColorSchemes::ColorScheme3));
    for (int i = 0; i < 5; ++i) {
        game->OnRoundFinished.Fire(true);
        LoadLevel();
        EXPECT_EQ(Current(), ColorSchemes::ColorScheme3);
    }
    EXPECT_EQ(Colours(), Painted(ColorSchemes::ColorScheme3));
}

TEST_F(MColorSchemesTest, RandomEveryLevelNeverRepeatsTheCurrentSchemeAndRepaintsEachTime) {
    config->ChangeLogic = ColorSchemeChangeLogic::RandomEveryLevel;
    Place();
    std::set<ColorSchemes> seen{Current()};
    EXPECT_EQ(Colours(), Painted(Current()));
    // Each load has two other schemes to pick from. If both are equally likely, 30 loads miss one
    // of the three with a chance of only 1 in 2^29.
    for (int i = 0; i < 30; ++i) {
        const ColorSchemes before = Current();
        LoadLevel();
        EXPECT_NE(Current(), before);
        EXPECT_EQ(Colours(), Painted(Current()));
        seen.insert(Current());
    }
    EXPECT_EQ(seen.size(), 3u);
}

// Each row: Interval and a sequence of events (W win, L loss, R level load); `changes` says which
// loads change the scheme.
TEST_F(MColorSchemesTest, RandomEveryXCompletedLevelsCountsWinsAndChangesAtTheNextLoad) {
    // Last row: three wins pass the interval of 2, so the first load changes the scheme and the
    // count starts again at zero. The one win after it is too few for the second load; a surplus
    // win carried over would have given 'c'.
    const struct {
        int interval;
        std::string events;
        std::string changes;  // one character per R: 'c' changed, '-' kept
    } cases[] = {
        {2, "WLRWR", "-c"},
        {1, "WRRWRLR", "c-c-"},
        {3, "WLWLRWRWWWR", "-cc"},  // losses neither count nor reset; the count restarts at a change
        {2, "WWWRWR", "c-"},        // wins beyond the interval are not carried over
    };
    PlaceManagers();
    for (const auto& c : cases) {
        config->ChangeLogic = ColorSchemeChangeLogic::RandomEveryXCompletedLevels;
        config->Interval = c.interval;
        // A fresh manager for each row starts with no wins counted. The config is filled in first
        // because the manager starts inside this call.
        AddSchemesManager();
        std::string changes;
        for (char e : c.events) {
            if (e == 'W' || e == 'L') {
                game->OnRoundFinished.Fire(e == 'W');
                continue;
            }
            const ColorSchemes before = Current();
            LoadLevel();
            // This comparison works only because a change must land on another scheme; a random
            // pick that repeated the current one would read as '-'.
            changes += Current() == before ? '-' : 'c';
        }
        EXPECT_EQ(changes, c.changes) << c.events << " with interval " << c.interval;
    }
}

TEST_F(MColorSchemesTest, TheLevelFormulaDividesTheLevelByTheIntervalModuloThree) {
    using S = ColorSchemes;
    // With interval 2, level 5 gives 5 / 2 = 2, the third scheme, and level 6 gives 3 modulo 3 =
    // 0, the first again. Interval 0 has to yield the first scheme at every level rather than
    // divide by zero.
    const struct {
        int interval;
        std::vector<S> levels;  // the scheme of levels 0, 1, 2, ...
    } cases[] = {
        {2, {S::ColorScheme1, S::ColorScheme1, S::ColorScheme2, S::ColorScheme2, S::ColorScheme3, S::ColorScheme3, S::ColorScheme1, S::ColorScheme1}},
        {1, {S::ColorScheme1, S::ColorScheme2, S::ColorScheme3, S::ColorScheme1}},
        {0, {S::ColorScheme1, S::ColorScheme1, S::ColorScheme1, S::ColorScheme1}},
    };
    for (const auto& c : cases)
        for (std::size_t level = 0; level < c.levels.size(); ++level)
            EXPECT_EQ(AppManagers::MColorSchemes::SchemeForLevel(static_cast<int>(level), c.interval), c.levels[level])
                << "level " << level << ", interval " << c.interval;
}

TEST_F(MColorSchemesTest, ChangeWithLevelProgressionStartsFromTheStoredLevelAndFollowsLoads) {
    Progression(2);
    // Stored before Place so that the first scheme comes from level 3: 3 / 2 = 1, the second
    // scheme. Levels 4 and 6 then give 2 and 3 modulo 3 = 0.
    Engine::KeyValueStore::Current().SetInt("Level", 3);
    Place();
    EXPECT_EQ(Current(), ColorSchemes::ColorScheme2);
    EXPECT_EQ(Colours(), Painted(ColorSchemes::ColorScheme2));
    data->Level = 4;
    LoadLevel();
    EXPECT_EQ(Current(), ColorSchemes::ColorScheme3);
    EXPECT_EQ(Colours(), Painted(ColorSchemes::ColorScheme3));
    data->Level = 6;
    LoadLevel();
    EXPECT_EQ(Current(), ColorSchemes::ColorScheme1);
    EXPECT_EQ(Colours(), Painted(ColorSchemes::ColorScheme1));
}

TEST_F(MColorSchemesTest, ASchemeMissingFromTheMapLeavesEveryMaterialAtItsDefault) {
    config->MaterialsSchemes.erase(ColorSchemes::ColorScheme3);
    Progression(1);
    Place();
    EXPECT_EQ(Colours(), Painted(ColorSchemes::ColorScheme1));
    data->Level = 2;
    LoadLevel();
    EXPECT_EQ(Current(), ColorSchemes::ColorScheme3);
    // Current still names the scheme asked for. With no asset to paint, what is left is undoing
    // scheme 1, whose red must be gone from floor and wall.
    EXPECT_EQ(Colours(), (std::vector<Engine::Color>{kFloor, kWall, kAccent}));
    data->Level = 1;
    LoadLevel();
    EXPECT_EQ(Colours(), Painted(ColorSchemes::ColorScheme2));
}

TEST_F(MColorSchemesTest, DisablingTheManagerRestoresTheMaterialsOfTheLastAppliedScheme) {
    Progression(1);
    Place();
    data->Level = 1;
    LoadLevel();
    ASSERT_EQ(Colours(), Painted(ColorSchemes::ColorScheme2));
    schemes->SetEnabled(false);
    EXPECT_EQ(Colours(), (std::vector<Engine::Color>{kFloor, kWall, kAccent}));
    EXPECT_EQ(Managers::Resolve<AppManagers::MColorSchemes>(), nullptr);
    // Enabled again it chooses afresh from the level and paints again.
    schemes->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Colours(), Painted(ColorSchemes::ColorScheme2));
}

TEST_F(MColorSchemesTest, ColoursChangedInTheSchemeAssetAreWrittenAtTheNextApply) {
    Progression(1);
    Place();
    // Entry 0 of scheme 1 is the floor. It stays red until the next apply, and the white then
    // shows that colours are read from the asset each time.
    assets[0]->SchemeColors[0].ShemeColor = kWhite;
    EXPECT_EQ(floor->GetColor(), kRed);
    schemes->ApplyColorSchemeToMaterials();
    EXPECT_EQ(floor->GetColor(), kWhite);
}

TEST_F(MColorSchemesTest, WithoutConfigurationTheErrorIsLoggedAndTheManagerNeverRegisters) {
    Place(/*withConfig=*/false);
    EXPECT_EQ(Logged().Count("[ColorSchemesManager]: color schemes config is not stated"), 1);
    EXPECT_EQ(Managers::Resolve<AppManagers::MColorSchemes>(), nullptr);
    EXPECT_EQ(Colours(), (std::vector<Engine::Color>{kFloor, kWall, kAccent}));
}

TEST_F(MColorSchemesTest, AMaterialListedTwiceFailsTheCachingWithADuplicateKey) {
    Progression(1);
    Place();
    // Scheme 2 lists the floor already, so the cache meets the same material twice. The asset is
    // altered after Place, while scheme 1 is current, and the direct call lets the exception reach
    // the test.
    assets[1]->ColoredMaterialsList.emplace_back(floor.get());
    EXPECT_THROW(schemes->CacheMaterialsDefaultColors(ColorSchemes::ColorScheme2), Engine::DuplicateKeyError);
}

TEST_F(MColorSchemesTest, AnUnknownChangeLogicIsAnArgumentOutOfRangeFailure) {
    config->ChangeLogic = static_cast<ColorSchemeChangeLogic>(7);
    Place();
    // The failure does not escape from Place; it ends in the error log, and the manager stays out
    // of the registry.
    EXPECT_EQ(Managers::Resolve<AppManagers::MColorSchemes>(), nullptr);
    // The scheme was chosen and applied before the rule was bound.
    EXPECT_EQ(Colours(), Painted(Current()));
    bool reported = false;
    for (const auto& line : Logged().Texts(Engine::LogLevel::Error)) reported |= line.find("ChangeLogic") != std::string::npos;
    EXPECT_TRUE(reported);
}

TEST_F(MColorSchemesTest, TheColourBlindSafeColoursGoOverEverySchemeWhileTheSettingIsOn) {
    const Engine::Color kLight{0.95f, 0.95f, 0.95f, 1}, kDark{0.1f, 0.1f, 0.1f, 1};
    // Over the wall (which scheme 1 paints too) and the accent (which it leaves alone).
    Configs::ColorScheme* safe = Scheme(ColorSchemes::ColorScheme3, {wall.get(), accent.get()}, {kDark, kLight});
    // Scheme also enters what it builds in the map, so the call above displaced the blue scheme 3.
    // This one puts an equal scheme back, and safe stays valid because assets owns both.
    Scheme(ColorSchemes::ColorScheme3, {wall.get()}, {kBlue});  // the map's third scheme again
    config->ColourBlindScheme = safe;
    Progression(1);
    Place();
    ASSERT_EQ(Current(), ColorSchemes::ColorScheme1);
    EXPECT_EQ(Colours(), Painted(ColorSchemes::ColorScheme1));

    data->ColourBlindSafe = true;
    // No level load in between: the setting repaints at once. The wall goes from red to kDark, and
    // the accent from its default to kLight.
    EXPECT_EQ(Colours(), (std::vector<Engine::Color>{kRed, kDark, kLight}));
    data->Level = 1;
    LoadLevel();
    ASSERT_EQ(Current(), ColorSchemes::ColorScheme2);
    EXPECT_EQ(Colours(), (std::vector<Engine::Color>{kGreen, kDark, kLight}));

    // Off: the scheme's own colours, and the defaults where it paints nothing.
    data->ColourBlindSafe = false;
    EXPECT_EQ(Colours(), Painted(ColorSchemes::ColorScheme2));
    data->ColourBlindSafe = true;
    // Disabled with the setting on, so two layers have to come off: the accent must end at its
    // default, neither kLight nor scheme 2's green.
    schemes->SetEnabled(false);
    EXPECT_EQ(Colours(), (std::vector<Engine::Color>{kFloor, kWall, kAccent}));
}

}  // namespace
