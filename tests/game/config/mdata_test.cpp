// MData: the fifteen keys, their defaults on a fresh store, and stored values read back at start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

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
const Key kDefaults[] = {{"SoundEnabled", 1}, {"VibrationEnabled", 1}, {"Level", 0},        {"Money", 80},      {"TutorialCompleted", 0},
                         {"TutorialMenuCompleted", 0}, {"GamesPlayed", 0}, {"RoundsPlayed", 0}, {"WinsInARow", 0},  {"LosesInARow", 0},
                         {"Gems", 50},         {"PlayerLvlDmg", 0},     {"PlayerLvlFireRate", 0}, {"PlayerLvlHp", 0}, {"PlayerLvlRegenHp", 0}};

TEST_F(MDataTest, AFreshStoreHoldsAllFifteenKeysWithTheirDefaultsOnceTheManagerRegisters) {
    MData* data = Create();
    ASSERT_EQ(Managers::Resolve<MData>(), data);
    EXPECT_EQ(Store().Count(), 15u);
    for (const Key& k : kDefaults) {
        ASSERT_TRUE(Store().HasKey(k.key)) << k.key;
        EXPECT_EQ(Store().KindOf(k.key), Engine::KeyValueStore::Kind::Int) << k.key;
        EXPECT_EQ(Store().GetInt(k.key, -99), k.defaultValue) << k.key;
    }
    EXPECT_TRUE(data->SoundEnabled.Value());
    EXPECT_EQ(data->Money.Value(), 80);
    EXPECT_EQ(data->Gems.Value(), 50);
    EXPECT_FALSE(data->TutorialCompleted.Value());
    int i = 0;
    for (const Key& k : kDefaults) EXPECT_STREQ(MData::kKeys[i++], k.key);
}

TEST_F(MDataTest, StoredValuesAreReadBackAndChangesWrittenWithoutSaving) {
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

    data->Level.SetValue(5);
    EXPECT_EQ(Store().GetInt("Level"), 5);
    data->SoundEnabled.SetValue(true);
    EXPECT_EQ(Store().GetInt("SoundEnabled"), 1);
}

TEST_F(MDataTest, ChangesReachTheStoreFileOnlyWhenSaved) {
    const auto dir = std::filesystem::temp_directory_path() / ("quorrin-mdata-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string path = (dir / "player.db").string();
    {
        Engine::KeyValueStore::OpenForRuntime(runtime, path);
        MData* data = Create();
        data->Level.SetValue(4);
        EXPECT_TRUE(Engine::KeyValueStore::Current().HasUnsavedChanges());
        EXPECT_TRUE(data->SaveData());
        data->Gems.SetValue(99);  // not saved
    }
    Engine::KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetInt("Level"), 4);
    EXPECT_EQ(reopened.GetInt("Gems"), 50);
    EXPECT_EQ(reopened.Count(), 15u);
    std::filesystem::remove_all(dir);
}

}  // namespace
