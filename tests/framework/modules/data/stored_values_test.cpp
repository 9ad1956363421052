// The stored encodings of player data and the binding of observable values to keys.
#include <gtest/gtest.h>

#include "engine/core/reflection.h"
#include "framework/modules/data/stored_values.h"
#include "tests/support/engine_test.h"

using namespace Trevalo::Modules::Data;
using Engine::KeyValueStore;

namespace Probe {
// Covers a number, a text and a list, so the JSON form is tried with three sorts of field.
struct Progress {
    ENGINE_REFLECTED_RECORD(Progress)
    int level = 0;
    std::string name;
    std::vector<float> scores;
    // Needed to compare whole records. The comparison of scores is exact, which works because
    // values such as 1.5 and 2 have exact binary forms.
    bool operator==(const Progress&) const = default;
};
ENGINE_RECORD(Progress, "Probe.Progress") {
    r.Field("level", &Progress::level).Field("name", &Progress::name).Field("scores", &Progress::scores);
}
}  // namespace Probe

namespace {

class StoredValuesTest : public Testing::EngineTest {
  protected:
    // Runs before the body of each test, so the record type is registered before a test stores or
    // reads one.
    StoredValuesTest() { Engine::RegisterReflected<Probe::Progress>(); }
    KeyValueStore& Store() { return KeyValueStore::Current(); }
};

TEST_F(StoredValuesTest, AbsentKeysReadAsTheDefaultAndWritesUseTheStoreKinds) {
    const DateTime someDay = DateTime::FromCalendar(2030, 6, 1, 12, 0, 0, DateTimeKind::Utc);
    EXPECT_EQ(StoredValues::GetInt("i", 80), 80);
    EXPECT_EQ(StoredValues::GetFloat("f", 1.5f), 1.5f);
    EXPECT_TRUE(StoredValues::GetBool("b", true));
    EXPECT_EQ(StoredValues::GetString("s", "none"), "none");
    EXPECT_EQ(StoredValues::GetDateTime("d", someDay), someDay);
    // Five reads with defaults have created no key. Only setting or binding a value writes to the
    // store.
    EXPECT_EQ(Store().Count(), 0u);

    StoredValues::SetInt("i", 7);
    StoredValues::SetFloat("f", 0.25f);
    StoredValues::SetBool("b", false);
    StoredValues::SetString("s", "text");
    StoredValues::SetDateTime("d", DateTime::FromCalendar(2026, 12, 22, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(Store().KindOf("i"), KeyValueStore::Kind::Int);
    EXPECT_EQ(Store().KindOf("f"), KeyValueStore::Kind::Float);
    // The store has no kind of its own for booleans here; they are kept as integers, 1 or 0.
    EXPECT_EQ(Store().KindOf("b"), KeyValueStore::Kind::Int);
    EXPECT_EQ(Store().GetInt("b"), 0);
    EXPECT_EQ(Store().GetString("d"), "5251020962427387904");
    EXPECT_EQ(StoredValues::GetDateTime("d", someDay),
              DateTime::FromCalendar(2026, 12, 22, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_TRUE(Store().HasUnsavedChanges());  // nothing saved the store
}

struct BoolCase {
    int stored;
    bool read;
};

// The sibling of the test for Prefs, with the opposite rule for odd numbers: here only 0 is false,
// so 5 and -1 read as true.
class StoredBoolTest : public StoredValuesTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(StoredBoolTest, AnyIntegerOtherThanZeroReadsTrue) {
    Store().SetInt("flag", GetParam().stored);
    // The default passed is the opposite of the expected result, so the check can only succeed if
    // the stored number decided it.
    EXPECT_EQ(StoredValues::GetBool("flag", !GetParam().read), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredBoolTest,
                         ::testing::Values(BoolCase{0, false}, BoolCase{1, true}, BoolCase{5, true},
                                           BoolCase{-1, true}));

TEST_F(StoredValuesTest, AKeyOfAnotherKindReadsAsTheKindsZeroWithoutLogging) {
    Store().SetString("s", "12");
    Store().SetInt("i", 3);
    // The key exists, so the default of 9 is not used. The text "12" is not converted to a number
    // either; the read gives 0.
    EXPECT_EQ(StoredValues::GetInt("s", 9), 0);
    EXPECT_EQ(StoredValues::GetFloat("s", 9), 0.0f);
    EXPECT_FALSE(StoredValues::GetBool("s", true));
    EXPECT_EQ(StoredValues::GetString("i", "x"), "");
    EXPECT_TRUE(Logged().Entries().empty());
}

TEST_F(StoredValuesTest, ADateOfMinusOneReadsAsTheDefaultAndGarbageIsAParseFailure) {
    const DateTime fallback = DateTime::FromCalendar(2024, 1, 2, 3, 4, 5, DateTimeKind::Local);
    // The text "-1" stands for no date: it gives the default, as an absent key does, and is not
    // unpacked as a number.
    Store().SetString("d", "-1");
    EXPECT_EQ(StoredValues::GetDateTime("d", fallback), fallback);
    Store().SetString("d", "soon");
    // Other unreadable texts throw and do not fall back to the default, so a caller has to be
    // ready for the exception even though it passed one.
    EXPECT_THROW(StoredValues::GetDateTime("d", fallback), Engine::ParseError);
    Store().SetInt("d", 5);  // another kind reads as "", which is no number either
    EXPECT_THROW(StoredValues::GetDateTime("d", fallback), Engine::ParseError);
}

TEST_F(StoredValuesTest, RecordsAreStoredAsTheJsonOfTheirFields) {
    // The quotation marks in the name have to be escaped in JSON, so an equal record after reading
    // also covers that escaping.
    const Probe::Progress saved{4, "Ann \"the\" Brave", {1.5f, 2}};
    StoredValues::SetSerializable("p", saved);
    ASSERT_EQ(Store().KindOf("p"), KeyValueStore::Kind::String);
    EXPECT_EQ(StoredValues::GetSerialized<Probe::Progress>("p", {}), saved);
    EXPECT_TRUE(Logged().Entries().empty());
}

struct BadRecordCase {
    const char* name;
    const char* stored;
};

class BadRecordTest : public StoredValuesTest, public ::testing::WithParamInterface<BadRecordCase> {};

// A present but unreadable record is treated differently from an unreadable date: it logs one
// error and yields the default without throwing.
TEST_P(BadRecordTest, LogsAndYieldsTheDefaultLeavingTheTextAlone) {
    Store().SetString("save slot", GetParam().stored);
    const Probe::Progress fallback{9, "fallback", {}};
    EXPECT_EQ(StoredValues::GetSerialized<Probe::Progress>("save slot", fallback), fallback);
    EXPECT_EQ(Logged().Texts(Engine::LogLevel::Error),
              std::vector<std::string>{
                  "[DataManager]: couldn't get correct data for serializable from key \"save slot\""});
    // The text is left in place, so a failed read does not destroy the data.
    EXPECT_EQ(Store().GetString("save slot"), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRecordTest,
                         ::testing::Values(BadRecordCase{"Empty", ""}, BadRecordCase{"NotJson", "{level: 4"},
                                           BadRecordCase{"WrongKind", "{\"level\": \"four\"}"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoredValuesTest, AbsentRecordYieldsTheDefaultSilently) {
    const Probe::Progress fallback{1, "x", {}};
    // Compare the unreadable records above: an absent key is a normal first run and gives the
    // default without an error.
    EXPECT_EQ(StoredValues::GetSerialized<Probe::Progress>("p", fallback), fallback);
    EXPECT_TRUE(Logged().Entries().empty());
}

class BindingTest : public StoredValuesTest {
  protected:
    // Holds the subscriptions that the bindings create. A binding writes changes for as long as
    // its subscription stays in this bag.
    Engine::SubscriptionBag lifetime;
};

TEST_F(BindingTest, BindingAnAbsentKeyLoadsTheDefaultAndCreatesTheKey) {
    Engine::ReactiveValue<int> money(0);
    // The value starts at 0 and ends at 80, so the default of the binding wins over what the value
    // held before. The key is created in the same step.
    StoredValues::Bind(money, "Money", 80, false, lifetime);
    EXPECT_EQ(money.Value(), 80);
    EXPECT_EQ(Store().KindOf("Money"), KeyValueStore::Kind::Int);
    EXPECT_EQ(Store().GetInt("Money"), 80);
    money = 95;
    EXPECT_EQ(Store().GetInt("Money"), 95);
}

TEST_F(BindingTest, BindingLoadsStoredValuesOfEveryKind) {
    // A stored 5 reads as true and is written back as 1, so binding also brings an odd stored
    // number into the normal form.
    Store().SetInt("SoundEnabled", 5);
    Store().SetFloat("Volume", 0.5f);
    Store().SetString("Name", "Kit");
    // Marks the absence of a date, so the binding takes firstRun as the value and replaces this
    // text with the packed form.
    Store().SetString("Seen", "-1");
    // The starting values and the defaults of sound, volume and name differ from what is stored,
    // so the results below can only come from the store.
    Engine::ReactiveValue<bool> sound(false);
    Engine::ReactiveValue<float> volume(1);
    Engine::ReactiveValue<std::string> name;
    Engine::ReactiveValue<DateTime> seen;
    const DateTime firstRun = DateTime::FromCalendar(2026, 12, 22, 0, 0, 0, DateTimeKind::Utc);
    StoredValues::Bind(sound, "SoundEnabled", false, false, lifetime);
    StoredValues::Bind(volume, "Volume", 1.0f, false, lifetime);
    StoredValues::Bind(name, "Name", std::string("nobody"), false, lifetime);
    StoredValues::Bind(seen, "Seen", firstRun, false, lifetime);
    EXPECT_TRUE(sound.Value());
    EXPECT_EQ(Store().GetInt("SoundEnabled"), 1);  // written back in the bool encoding
    EXPECT_EQ(volume.Value(), 0.5f);
    EXPECT_EQ(name.Value(), "Kit");
    EXPECT_EQ(seen.Value(), firstRun);
    EXPECT_EQ(Store().GetString("Seen"), "5251020962427387904");
}

TEST_F(BindingTest, UnchangedAssignmentsWriteNothingAndClearingTheBagStopsWrites) {
    Engine::ReactiveValue<int> level(0);
    StoredValues::Bind(level, "Level", 0, false, lifetime);
    // A direct write to the store does not reach the bound value, which stays 0. Binding reads
    // once; after that, data flows only from the value to the store.
    Store().SetInt("Level", 42);  // changed behind the binding's back
    level = 0;                    // equal to the current value: no notification, no write
    EXPECT_EQ(Store().GetInt("Level"), 42);
    level = 1;
    EXPECT_EQ(Store().GetInt("Level"), 1);
    // Ends the subscription. The value can still be changed, but the store keeps the last number
    // written, 1.
    lifetime.Clear();
    level = 2;
    EXPECT_EQ(Store().GetInt("Level"), 1);
}

TEST_F(BindingTest, AfterDeletingAllKeysBoundValuesAreWrittenOnlyWhenTheyChange) {
    Engine::ReactiveValue<int> gems(0);
    StoredValues::Bind(gems, "Gems", 50, false, lifetime);
    StoredValues::DeleteAll();
    // Deleting the keys does not touch the values in memory, and nothing is written until a value
    // changes. Until then the store lacks the key although the value is 50.
    EXPECT_EQ(gems.Value(), 50);
    EXPECT_FALSE(Store().HasKey("Gems"));
    gems = 51;
    EXPECT_EQ(Store().GetInt("Gems"), 51);
}

TEST_F(BindingTest, SaveOnChangeSavesAfterEveryWrite) {
    Engine::ReactiveValue<int> saved(0), unsaved(0);
    StoredValues::Bind(unsaved, "Unsaved", 1, false, lifetime);
    EXPECT_TRUE(Store().HasUnsavedChanges());
    // Saving applies to the whole store, so this binding also saves the change left open by the
    // one before it.
    StoredValues::Bind(saved, "Saved", 1, true, lifetime);
    EXPECT_FALSE(Store().HasUnsavedChanges());  // the write-back at binding was saved too
    unsaved = 2;
    EXPECT_TRUE(Store().HasUnsavedChanges());
    saved = 2;
    // The new value of Unsaved is saved along with this one. A binding without saving can
    // therefore still reach storage through a neighbour that saves.
    EXPECT_FALSE(Store().HasUnsavedChanges());
}

}  // namespace
