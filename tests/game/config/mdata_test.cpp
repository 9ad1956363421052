// MData: the fifteen keys, their defaults on a fresh store, stored values read back at start,
// damaged stored values repaired on load, and the two volumes kept beside the fifteen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "engine/storage/key_value_store.h"
#include "framework/managers/managers.h"
#include "game/config/mdata.h"
#include "tests/support/engine_test.h"

namespace {

using Oskerra::Quorrin::AppManagers::MData;
using Trevalo::Core::ManagersCore::Managers;

class MDataTest : public Testing::EngineTest {
protected:
    Engine::KeyValueStore& Store() { return Engine::KeyValueStore::Current(); }
    // Adds the manager and runs one frame so that it has loaded and registered. Whatever a test
    // wants loaded must be in the store before this call.
    MData* Create() {
        auto* data = World().CreateObject("MData")->AddComponent<MData>();
        Frames(1);
        return data;
    }
};

struct Key {
    const char* key;
    int defaultValue;  // booleans as the store's 1 and 0
};
// In the same order as MData::kKeys, because a test compares the two lists position by position.
const Key kDefaults[] = {{"SoundEnabled", 1}, {"VibrationEnabled", 1}, {"Level", 0},        {"Money", 80},      {"TutorialCompleted", 0},
                         {"TutorialMenuCompleted", 0}, {"GamesPlayed", 0}, {"RoundsPlayed", 0}, {"WinsInARow", 0},  {"LosesInARow", 0},
                         {"Gems", 50},         {"PlayerLvlDmg", 0},     {"PlayerLvlFireRate", 0}, {"PlayerLvlHp", 0}, {"PlayerLvlRegenHp", 0}};

TEST_F(MDataTest, AFreshStoreHoldsAllFifteenKeysWithTheirDefaultsOnceTheManagerRegisters) {
    MData* data = Create();
    ASSERT_EQ(Managers::Resolve<MData>(), data);
    // Exactly fifteen, so a fresh start must not write the two volumes.
    EXPECT_EQ(Store().Count(), 15u);
    for (const Key& k : kDefaults) {
        ASSERT_TRUE(Store().HasKey(k.key)) << k.key;
        EXPECT_EQ(Store().KindOf(k.key), Engine::KeyValueStore::Kind::Int) << k.key;
        // The fallback -99 is no key's default, so a value that could not be read cannot pass for
        // one.
        EXPECT_EQ(Store().GetInt(k.key, -99), k.defaultValue) << k.key;
    }
    EXPECT_TRUE(data->SoundEnabled.Value());
    EXPECT_EQ(data->Money.Value(), 80);
    EXPECT_EQ(data->Gems.Value(), 50);
    EXPECT_FALSE(data->TutorialCompleted.Value());
    int i = 0;
    // Pins the names and their order. A renamed key would leave the values players have already
    // stored under the old name unread.
    for (const Key& k : kDefaults) EXPECT_STREQ(MData::kKeys[i++], k.key);
}

TEST_F(MDataTest, StoredValuesAreReadBackAndChangesWrittenWithoutSaving) {
    // Stored before Create, since MData reads its values when it starts.
    Store().SetInt("SoundEnabled", 0);
    Store().SetInt("VibrationEnabled", 5);  // any integer other than 0 reads as true
    Store().SetInt("Level", 4);
    Store().SetInt("Gems", 7);
    Store().SetInt("TutorialCompleted", 1);
    MData* data = Create();
    EXPECT_FALSE(data->SoundEnabled.Value());
    EXPECT_TRUE(data->VibrationEnabled.Value());
    EXPECT_EQ(data->Level.Value(), 4);
    EXPECT_EQ(data->Gems.Value(), 7);
    EXPECT_TRUE(data->TutorialCompleted.Value());
    EXPECT_EQ(Store().GetInt("VibrationEnabled"), 1);  // the loaded value is written back at once

    // From here on, changes go the other way: setting a bound value updates the open store at
    // once, without a call to SaveData.
    data->Level.SetValue(5);
    EXPECT_EQ(Store().GetInt("Level"), 5);
    data->SoundEnabled.SetValue(true);
    EXPECT_EQ(Store().GetInt("SoundEnabled"), 1);
}

TEST_F(MDataTest, ChangesReachTheStoreFileOnlyWhenSaved) {
    const auto dir = std::filesystem::temp_directory_path() / ("quorrin-mdata-" + std::to_string(::getpid()));
    // Clears what an earlier run with the same process id may have left, which would otherwise be
    // loaded in place of the defaults.
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "player.db").string();
    {
        // Makes the file the current store, and has to come before Create so that MData binds to
        // it.
        Engine::KeyValueStore::OpenForRuntime(runtime, path);
        MData* data = Create();
        data->Level.SetValue(4);
        EXPECT_TRUE(Engine::KeyValueStore::Current().HasUnsavedChanges());
        EXPECT_TRUE(data->SaveData());
        data->Gems.SetValue(99);  // not saved
    }
    // Reads the file through a second store, so only what was really saved can be seen. Gems is
    // 50, the default that was saved along with Level, and not the later 99.
    Engine::KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetInt("Level"), 4);
    EXPECT_EQ(reopened.GetInt("Gems"), 50);
    EXPECT_EQ(reopened.Count(), 15u);
    std::filesystem::remove_all(dir);
}

// Each damaged form as a real store file (written, saved, then opened as the game opens it at start):
// the value MData starts with, the repair it logs, and the repaired value written back.
struct DamagedCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    // Puts the bad value into the store before the file is saved.
    std::function<void(Engine::KeyValueStore&)> damage;
    const char* key;
    std::function<std::int64_t(const MData&)> value;  ///< the bound value read back, booleans as 1 and 0
    std::int64_t loaded;
    std::string log;  ///< the logged repair; "" when the stored value is sound
};
// Found by GoogleTest when it prints a parameter. Without it, failures would show the struct as
// raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedStoreTest : public MDataTest, public testing::WithParamInterface<DamagedCase> {
protected:
    // Cleans up before as well as after, because the cases of one process share the folder name.
    // dir is already set here: members are initialised before the constructor's body runs.
    DamagedStoreTest() { std::filesystem::remove_all(dir); }
    ~DamagedStoreTest() override { std::filesystem::remove_all(dir); }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quorrin-damaged-" + std::to_string(::getpid()));
};

TEST_P(DamagedStoreTest, IsRepairedOnLoadWithALogLineAndWrittenBack) {
    const DamagedCase& c = GetParam();
    const std::string path = (dir / "player.db").string();
    {
        // A store of its own, in a block of its own, so that it is saved and gone before the
        // game's store opens the same file.
        Engine::KeyValueStore file(path);
        c.damage(file);
        ASSERT_TRUE(file.Save());
    }
    Engine::KeyValueStore::OpenForRuntime(runtime, path);
    MData* data = Create();
    const std::int64_t value = c.value(*data);
    EXPECT_EQ(value, c.loaded);
    // A repair must also mend the kind: Money stored as a string has to end up as an integer.
    EXPECT_EQ(Store().KindOf(c.key), Engine::KeyValueStore::Kind::Int);
    // Read as 64 bits, so that a value too large for an int would show itself and not be cut down.
    EXPECT_EQ(Store().GetInt64(c.key), c.loaded);
    if (c.log.empty()) {
        // The streamed text is evaluated only when the check fails, and then the list has a first
        // entry.
        EXPECT_TRUE(Logged().Texts(Engine::LogLevel::Warning).empty()) << Logged().Texts(Engine::LogLevel::Warning).front();
    } else {
        EXPECT_EQ(Logged().Count(c.log), 1) << (Logged().Texts(Engine::LogLevel::Warning).empty() ? "nothing logged"
                                                                                                   : Logged().Texts(Engine::LogLevel::Warning).front());
    }
}

// 2147483648, one more than an int can hold. The 1 is widened before the shift because the result
// would not fit a 32-bit int.
constexpr std::int64_t kTwoToThe31 = std::int64_t{1} << 31;

// Three kinds of repair: an integer below 0 becomes 0, one above the int range becomes INT_MAX,
// and a value of another kind falls back to the key's default, so text in Money gives 80 and not
// 0. The last two cases expect no repair: a stat level of 1000 is kept, since loading does not
// measure it against the balance tables.
INSTANTIATE_TEST_SUITE_P(
    Forms, DamagedStoreTest,
    testing::Values(
        // A negative level index loaded no level: PLAY did nothing at every start.
        DamagedCase{"NegativeLevel", [](auto& s) { s.SetInt("Level", -7); }, "Level", [](const MData& d) { return d.Level.Value(); }, 0,
                    "[DataManager]: \"Level\" held -7, below its least value 0; repaired to 0."},
        // 2^31 used to read back as -2147483648.
        DamagedCase{"GemsBeyondInt", [](auto& s) { s.SetInt64("Gems", kTwoToThe31); }, "Gems", [](const MData& d) { return d.Gems.Value(); }, INT_MAX,
                    "[DataManager]: \"Gems\" held 2147483648, above its greatest value 2147483647; repaired to 2147483647."},
        DamagedCase{"NegativeGems", [](auto& s) { s.SetInt("Gems", -5); }, "Gems", [](const MData& d) { return d.Gems.Value(); }, 0,
                    "[DataManager]: \"Gems\" held -5, below its least value 0; repaired to 0."},
        DamagedCase{"CounterFarBelowInt", [](auto& s) { s.SetInt64("RoundsPlayed", -(std::int64_t{1} << 40)); }, "RoundsPlayed", [](const MData& d) { return d.RoundsPlayed.Value(); }, 0,
                    "[DataManager]: \"RoundsPlayed\" held -1099511627776, below its least value 0; repaired to 0."},
        DamagedCase{"NegativeStatLevel", [](auto& s) { s.SetInt("PlayerLvlHp", -3); }, "PlayerLvlHp", [](const MData& d) { return d.PlayerLvlHp.Value(); }, 0,
                    "[DataManager]: \"PlayerLvlHp\" held -3, below its least value 0; repaired to 0."},
        DamagedCase{"MoneyAsText", [](auto& s) { s.SetString("Money", "lots"); }, "Money", [](const MData& d) { return d.Money.Value(); }, 80,
                    "[DataManager]: \"Money\" held a string, not an integer; repaired to 80."},
        DamagedCase{"SwitchAsFloat", [](auto& s) { s.SetFloat("SoundEnabled", 0.5f); }, "SoundEnabled", [](const MData& d) -> std::int64_t { return d.SoundEnabled.Value() ? 1 : 0; }, 1,
                    "[DataManager]: \"SoundEnabled\" held a float, not an integer; repaired to true."},
        // Sound values at the ends of the range are kept as they are.
        DamagedCase{"LevelAtIntMax", [](auto& s) { s.SetInt("Level", INT_MAX); }, "Level", [](const MData& d) { return d.Level.Value(); }, INT_MAX, ""},
        DamagedCase{"StatLevelPastTheTable", [](auto& s) { s.SetInt("PlayerLvlDmg", 1000); }, "PlayerLvlDmg", [](const MData& d) { return d.PlayerLvlDmg.Value(); }, 1000, ""}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The two volumes beside the fifteen keys: absent they are full and not written until changed; a
// stored one outside 0 to 1 or of another kind is repaired, logged and written back.
struct VolumeCase {
    // Part of the test's name, with the same limits as in DamagedCase.
    const char* name;
    // Fills the store before MData starts, or leaves it empty.
    std::function<void(Engine::KeyValueStore&)> store;
    float loaded;
    bool keyAfterLoad;  ///< the key is in the store once MData has loaded
    std::string log;
};
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class VolumeTest : public MDataTest, public testing::WithParamInterface<VolumeCase> {};

// Only MusicVolume is damaged. EffectsVolume is watched beside it to show that loading one volume
// neither changes nor writes the other.
TEST_P(VolumeTest, IsLoadedCheckedAndWrittenOnceChanged) {
    const VolumeCase& c = GetParam();
    c.store(Store());
    MData* data = Create();
    EXPECT_FLOAT_EQ(data->MusicVolume.Value(), c.loaded);
    EXPECT_FLOAT_EQ(data->EffectsVolume.Value(), 1.0f);  // untouched beside it
    // A missing volume stays missing after loading: full is assumed, not stored.
    EXPECT_EQ(Store().HasKey("MusicVolume"), c.keyAfterLoad);
    EXPECT_FALSE(Store().HasKey("EffectsVolume"));
    // Guarded, because without the key there is no stored value to compare.
    if (c.keyAfterLoad) EXPECT_FLOAT_EQ(Store().GetFloat("MusicVolume"), c.loaded);
    if (c.log.empty()) EXPECT_TRUE(Logged().Texts(Engine::LogLevel::Warning).empty());
    else EXPECT_EQ(Logged().Count(c.log), 1) << (Logged().Texts(Engine::LogLevel::Warning).empty() ? "nothing logged" : Logged().Texts(Engine::LogLevel::Warning).front());
    // Plain assignment works like SetValue and writes through at once, which creates the key.
    // Volumes are stored as floats, unlike the fifteen integer keys.
    data->EffectsVolume = 0.3f;
    EXPECT_EQ(Store().KindOf("EffectsVolume"), Engine::KeyValueStore::Kind::Float);
    EXPECT_FLOAT_EQ(Store().GetFloat("EffectsVolume"), 0.3f);
}

// Numbers out of range go to the nearer end and are written back: 1.7 becomes 1 and -0.5 becomes
// 0. A value of the wrong kind is handled differently: the volume falls back to 1 and the key is
// expected to be gone after loading. Even the integer 1 counts as the wrong kind, though its
// number would fit. Silence, 0.0, is a sound value and is kept without a log line.
INSTANTIATE_TEST_SUITE_P(
    Forms, VolumeTest,
    testing::Values(VolumeCase{"Absent", [](auto&) {}, 1.0f, false, ""},
                    VolumeCase{"Stored", [](auto& s) { s.SetFloat("MusicVolume", 0.4f); }, 0.4f, true, ""},
                    VolumeCase{"Silent", [](auto& s) { s.SetFloat("MusicVolume", 0.0f); }, 0.0f, true, ""},
                    VolumeCase{"AboveFull", [](auto& s) { s.SetFloat("MusicVolume", 1.7f); }, 1.0f, true,
                               "[DataManager]: \"MusicVolume\" held 1.7, outside 0 to 1; repaired to 1."},
                    VolumeCase{"Negative", [](auto& s) { s.SetFloat("MusicVolume", -0.5f); }, 0.0f, true,
                               "[DataManager]: \"MusicVolume\" held -0.5, outside 0 to 1; repaired to 0."},
                    // Read as a float, either would have muted the music for good.
                    VolumeCase{"AsText", [](auto& s) { s.SetString("MusicVolume", "loud"); }, 1.0f, false,
                               "[DataManager]: \"MusicVolume\" held a string, not a float; repaired to 1."},
                    VolumeCase{"AsInteger", [](auto& s) { s.SetInt("MusicVolume", 1); }, 1.0f, false,
                               "[DataManager]: \"MusicVolume\" held an integer, not a float; repaired to 1."}),
    [](const testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

}  // namespace
