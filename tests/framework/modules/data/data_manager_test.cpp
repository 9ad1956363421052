// A data manager in a scene: bindings made in its initialisation, held while it is enabled, made
// again from the store when it is re-enabled.
#include <gtest/gtest.h>

#include "engine/storage/key_value_store.h"
#include "framework/managers/managers.h"
#include "framework/modules/data/data_manager.h"
#include "tests/support/engine_test.h"

namespace Probe {

class MProgress : public Trevalo::Modules::Data::DataManager<MProgress> {
  public:
    Engine::ReactiveValue<bool> SoundEnabled;
    Engine::ReactiveValue<int> Money;
    Engine::ReactiveValue<float> Volume;
    Engine::ReactiveValue<std::string> Nickname;
    Engine::ReactiveValue<Trevalo::Modules::Data::DateTime> LastSeen;
    int initializations = 0;

  protected:
    // The bindings are made inside the initialisation, and registration follows its end. Whoever
    // resolves this manager therefore finds its values already loaded from the store.
    Engine::Task<> ManagerInitialization() override {
        ++initializations;
        // The arguments are the value, its key, the default for an absent key and whether each
        // change also saves the store. All five bindings pass false, so changes reach the store at
        // once but stay unsaved until SaveData.
        BindBoolRP(SoundEnabled, "SoundEnabled", true, false);
        BindIntRP(Money, "Money", 80, false);
        BindFloatRP(Volume, "Volume", 0.75f, false);
        BindStringRP(Nickname, "Nickname", "Player", false);
        BindDateTimeRP(LastSeen, "LastSeen", Trevalo::Modules::Data::DateTime(), false);
        // Nothing is awaited, but a co_ keyword is needed to make this body a coroutine. Without
        // one, the function would have to return a task itself.
        co_return;
    }
};

}  // namespace Probe

namespace {

using Engine::KeyValueStore;
using Trevalo::Core::ManagersCore::Managers;
using Trevalo::Modules::Data::DateTime;
using Trevalo::Modules::Data::DateTimeKind;

class DataManagerTest : public Testing::EngineTest {
  protected:
    // Looked up on each call and not kept in the fixture, so the tests work on whichever store is
    // current.
    KeyValueStore& Store() { return KeyValueStore::Current(); }
    Probe::MProgress* Create() { return World().CreateObject("MProgress")->AddComponent<Probe::MProgress>(); }
};

TEST_F(DataManagerTest, AnEmptyStoreGetsEveryBoundKeyWithItsDefaultBeforeTheManagerResolves) {
    Probe::MProgress* data = Create();
    Frames(1);
    ASSERT_EQ(Managers::Resolve<Probe::MProgress>(), data);
    EXPECT_TRUE(data->SoundEnabled.Value());
    EXPECT_EQ(data->Money.Value(), 80);
    // One key for each of the five bindings. Binding writes the loaded value back, so a first run
    // leaves a complete store even if no value ever changes.
    EXPECT_EQ(Store().Count(), 5u);
    EXPECT_EQ(Store().GetInt("SoundEnabled"), 1);
    EXPECT_EQ(Store().GetInt("Money"), 80);
    EXPECT_EQ(Store().GetFloat("Volume"), 0.75f);
    EXPECT_EQ(Store().GetString("Nickname"), "Player");
    // A default DateTime has zero ticks and the unspecified kind, which packs into the number 0.
    EXPECT_EQ(Store().GetString("LastSeen"), "0");
    EXPECT_TRUE(Logged().Texts(Engine::LogLevel::Error).empty());
}

TEST_F(DataManagerTest, StoredValuesAreLoadedAndChangesWrittenUntilSaved) {
    // Must be stored before Create, because the values are read when the bindings are made. A
    // later change to the store would not reach them.
    Store().SetInt("SoundEnabled", 0);
    Store().SetInt("Money", 12);
    Probe::MProgress* data = Create();
    Frames(1);
    EXPECT_FALSE(data->SoundEnabled.Value());
    EXPECT_EQ(data->Money.Value(), 12);
    data->Money = 17;
    data->LastSeen = DateTime::FromCalendar(2026, 12, 22, 0, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(data->GetIntFromPrefs("Money", 0), 17);
    // The UTC kind adds 2^62 to the ticks: 4611686018427387904 + 639334944000000000 =
    // 5251020962427387904.
    EXPECT_EQ(Store().GetString("LastSeen"), "5251020962427387904");
    // The assignments above are in the store but not yet saved.
    EXPECT_TRUE(Store().HasUnsavedChanges());
    EXPECT_TRUE(data->SaveData());
    EXPECT_FALSE(Store().HasUnsavedChanges());
}

TEST_F(DataManagerTest, ResetDataDeletesEveryKeyButKeepsBoundValuesInMemory) {
    // This key belongs to no binding, so the count of 0 after the reset shows that the whole store
    // is emptied, not only this manager's keys.
    Store().SetString("NotOurs", "x");
    Probe::MProgress* data = Create();
    Frames(1);
    data->Money = 5;
    data->ResetData();
    EXPECT_EQ(Store().Count(), 0u);
    EXPECT_EQ(data->Money.Value(), 5);
    // Equal to the value in memory, so there is no change to report and the deleted key stays
    // absent. Only the assignment of 6 brings it back.
    data->Money = 5;
    EXPECT_FALSE(Store().HasKey("Money"));
    data->Money = 6;
    EXPECT_EQ(Store().GetInt("Money"), 6);
}

TEST_F(DataManagerTest, DisablingEndsTheBindingsAndReEnablingBindsAgainFromTheStore) {
    Probe::MProgress* data = Create();
    Frames(1);
    data->SetEnabled(false);
    EXPECT_EQ(Managers::Resolve<Probe::MProgress>(), nullptr);
    // With the binding gone the assignment changes memory only. The store keeps 80, the default
    // written when the value was bound.
    data->Money = 1;
    EXPECT_EQ(Store().GetInt("Money"), 80);
    // Differs from the 1 in memory and from the default of 80, so finding 33 after enabling proves
    // that the value was read from the store.
    Store().SetInt("Money", 33);
    data->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(data->initializations, 2);
    EXPECT_EQ(data->Money.Value(), 33);
    data->Money = 34;
    EXPECT_EQ(Store().GetInt("Money"), 34);
    // Just one subscriber after two initialisations: disabling removed the first subscription, so
    // bindings do not pile up and a change is not written twice.
    EXPECT_EQ(data->Money.SubscriberCount(), 1u);
}

TEST_F(DataManagerTest, TypedReadsAndWritesUseTheStoredEncodings) {
    Probe::MProgress* data = Create();
    data->SetBoolToPrefs("b", true);
    data->SetIntToPrefs("i", 4);
    data->SetFloatToPrefs("f", 2.5f);
    data->SetStringToPrefs("s", "t");
    data->SetDateTimeToPrefs("d", DateTime::FromTicks(5, DateTimeKind::Utc));
    EXPECT_EQ(Store().GetInt("b"), 1);
    EXPECT_TRUE(data->GetBoolFromPrefs("b", false));
    EXPECT_EQ(data->GetIntFromPrefs("i", 0), 4);
    EXPECT_EQ(data->GetFloatFromPrefs("f", 0), 2.5f);
    EXPECT_EQ(data->GetStringFromPrefs("s", ""), "t");
    EXPECT_EQ(data->GetDateTimeFromPrefs("d", DateTime()), DateTime::FromTicks(5, DateTimeKind::Utc));
    // An absent key gives back the default passed in the call.
    EXPECT_EQ(data->GetIntFromPrefs("absent", -7), -7);
}

}  // namespace
