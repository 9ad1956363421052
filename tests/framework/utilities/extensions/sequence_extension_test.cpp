// Sequence, list, enumeration and random-boolean extensions.
#include <gtest/gtest.h>

#include <list>
#include <set>
#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "framework/utilities/extensions/bool_extension.h"
#include "framework/utilities/extensions/enum_extension.h"
#include "framework/utilities/extensions/list_extension.h"
#include "framework/utilities/extensions/sequence_extension.h"
#include "tests/support/engine_test.h"

using namespace Trevalo::Core::Extensions;
using Engine::LogLevel;

namespace {

// Exercises the sequence, list, enumeration and random-boolean helpers on small containers and on
// two hand-written sequences that expose how often they are walked and read. Random results are
// predicted by copying the generator before the call: the copy holds the same state, so drawing
// from it tells what the helper will draw without advancing the real one. The copy must be taken
// right before each call, because the helper's own draw moves the real generator on. Where no
// prediction is made, enough draws are taken that missing a value is practically impossible.
enum class Scheme { Red, Green, Blue };
// With one entry, excluding it leaves nothing to choose from.
enum class Single { Only };
ENGINE_ENUM(Scheme) {
    Engine::ReflectEnum<Scheme>({{"Red", Scheme::Red}, {"Green", Scheme::Green}, {"Blue", Scheme::Blue}});
}
ENGINE_ENUM(Single) {
    Engine::ReflectEnum<Single>({{"Only", Single::Only}});
}
// Not passed to RegisterReflected, so it has no known entries: the count is 0 and a random pick
// fails.
enum class Unregistered { A, B };

// A sequence that yields one element fewer on each new walk, as one changed between two walks would.
struct ShrinkingSequence {
    // Mutable because begin() is const, yet has to count the walk.
    mutable int walks = 0;
    const int* data() const {
        static const int items[] = {10, 20, 30};
        return items;
    }
    const int* begin() const {
        ++walks;
        return data();
    }
    // Depends on begin() having run first for the same walk. The first walk has walks == 1 and
    // spans 3 elements, the second has walks == 2 and spans 2.
    const int* end() const { return data() + 3 - (walks - 1); }
};

// A sequence that counts the elements read from it.
struct CountingSequence {
    std::vector<int> items;
    // Points to a counter owned by the test, so that copies of the sequence and its iterators add
    // to the same total; the counter must outlive them.
    int* visited;
    struct Iterator {
        using value_type = int;
        using difference_type = std::ptrdiff_t;
        const int* p;
        int* visited;
        // Counting happens on dereference alone, so comparing or advancing an iterator leaves the
        // total unchanged.
        int operator*() const {
            ++*visited;
            return *p;
        }
        Iterator& operator++() {
            ++p;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++p;
            return old;
        }
        bool operator==(const Iterator& o) const { return p == o.p; }
    };
    Iterator begin() const { return {items.data(), visited}; }
    Iterator end() const { return {items.data() + items.size(), visited}; }
};

class ExtensionsTest : public Testing::EngineTest {
  protected:
    // Registration runs in the fixture's constructor, so the entries are known before a test body
    // asks for them.
    ExtensionsTest() { Engine::RegisterReflected<Scheme, Single>(); }
};

TEST_F(ExtensionsTest, ForEachVisitsInSequenceOrder) {
    std::vector<int> seen;
    SequenceExtension::ForEach(std::vector<int>{3, 1, 2}, [&](int v) { seen.push_back(v); });
    // The set iterates in sorted order, so 7 comes before 9 although it was written second.
    SequenceExtension::ForEach(std::set<int>{9, 7}, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2, 7, 9}));
}

TEST_F(ExtensionsTest, ContainsAllAndAnyItems) {
    const std::vector<int> source{1, 2, 3};
    struct Case {
        std::vector<int> target;
        bool all, any;
    };
    // An empty target has all of its items contained, as there is none to miss, but has no item
    // that could be found, hence true and false.
    const Case cases[] = {
        {{}, true, false},     {{2}, true, true},      {{3, 1}, true, true},
        {{3, 4}, false, true}, {{4, 5}, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SequenceExtension::ContainsAllItems(source, c.target), c.all)
            << ::testing::PrintToString(c.target);
        EXPECT_EQ(SequenceExtension::ContainsAnyItems(source, c.target), c.any)
            << ::testing::PrintToString(c.target);
        // The same question put to sets shows that the helper does not depend on vectors or on the
        // order of the target.
        const std::set<int> sourceSet(source.begin(), source.end());
        EXPECT_EQ(
            SequenceExtension::ContainsAllItems(sourceSet, std::set<int>(c.target.begin(), c.target.end())),
            c.all);
    }
    EXPECT_TRUE(SequenceExtension::ContainsAllItems(std::vector<int>{}, std::vector<int>{}));
}

TEST_F(ExtensionsTest, ContainsStopsAtTheDecidingElement) {
    const std::vector<int> source{1, 2};
    int visited = 0;
    const CountingSequence counted{{9, 1, 2}, &visited};
    // The first target element, 9, is missing from the source and settles the answer after one
    // read.
    EXPECT_FALSE(SequenceExtension::ContainsAllItems(source, counted));
    EXPECT_EQ(visited, 1);
    visited = 0;
    // Here 9 decides nothing and 1 is found, so the walk ends after two reads and 2 is not
    // reached.
    EXPECT_TRUE(SequenceExtension::ContainsAnyItems(source, counted));
    EXPECT_EQ(visited, 2);
}

TEST_F(ExtensionsTest, GetRandomElementIsTheElementAtTheDrawnIndex) {
    // A list has no random access, so the element has to be reached by walking k steps.
    const std::list<std::string> source{"a", "b", "c", "d"};
    for (int i = 0; i < 50; ++i) {
        Engine::RandomGenerator expected = Engine::Random::Global();  // the draw the function will make
        // The upper bound is exclusive: k lies in 0 to 3, a valid offset into four elements.
        const int k = expected.Range(0, 4);
        EXPECT_EQ(SequenceExtension::GetRandomElement(source), *std::next(source.begin(), k));
    }
    std::set<int> seen;
    // The chance that 200 draws miss one of three values is about 3 * (2/3)^200, which is
    // negligible.
    for (int i = 0; i < 200; ++i) seen.insert(SequenceExtension::GetRandomElement(std::set<int>{4, 5, 6}));
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(SequenceExtension::GetRandomElement(std::vector<int>{42}), 42);
}

TEST_F(ExtensionsTest, GetRandomElementFailures) {
    EXPECT_THROW(SequenceExtension::GetRandomElement(std::vector<int>{}), Engine::IndexOutOfRangeError);
    EXPECT_EQ(Logged().Texts(LogLevel::Error),
              std::vector<std::string>{"Couldn't get random element. Source IEnumerable is empty."});
    Logged().Clear();

    // Three elements when counted, two on the walk: drawing the third falls off the end.
    int failures = 0;
    for (int i = 0; i < 20; ++i) {
        // A new object for each round, because the walk count is part of its state and the
        // shrinking starts at the second walk.
        ShrinkingSequence shrinking;
        Engine::RandomGenerator expected = Engine::Random::Global();
        const int k = expected.Range(0, 3);
        // Index 2 was valid for the three elements counted but lies past the two that remain; 0
        // and 1 still give 10 and 20.
        if (k >= 2) {
            EXPECT_THROW(SequenceExtension::GetRandomElement(shrinking), Engine::KeyNotFoundError);
            ++failures;
        } else {
            EXPECT_EQ(SequenceExtension::GetRandomElement(shrinking), (k + 1) * 10);
        }
    }
    // Without this the test could pass without having taken the failing branch at all.
    ASSERT_GT(failures, 0);
    EXPECT_EQ(Logged().Count("Couldn't get random element. Reason = unknown."), failures);
}

TEST_F(ExtensionsTest, ShuffleIsAPermutationDrawnFromItsOwnGenerator) {
    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
    Engine::RandomGenerator expected = ListExtension::Generator();
    const Engine::RandomGenerator globalBefore = Engine::Random::Global();
    std::vector<int> reference = list;
    // A Fisher-Yates shuffle from the back: for n = 8 it draws k in 0 to 7 and swaps with index 7,
    // then goes on with 7 elements. Since k may equal the last index, an element can stay in
    // place. Shuffle must use the same bounds and order of draws to give this list.
    for (std::size_t n = reference.size(); n > 1;) {
        const auto k = static_cast<std::size_t>(expected.Range(0, static_cast<int>(n)));
        --n;
        std::swap(reference[k], reference[n]);
    }
    ListExtension::Shuffle(list);
    EXPECT_EQ(list, reference);
    Engine::RandomGenerator globalAfter = Engine::Random::Global(), untouched = globalBefore;
    // Equal next outputs from both copies show that the state did not move; the copies are spent
    // instead of the global generator.
    EXPECT_EQ(globalAfter.NextU64(), untouched.NextU64());  // the global generator was not used
}

TEST_F(ExtensionsTest, ShuffleOfOneOrNoElementDrawsNothing) {
    for (std::vector<int> list : {std::vector<int>{}, std::vector<int>{7}}) {
        const std::vector<int> before = list;
        Engine::RandomGenerator expected = ListExtension::Generator();
        ListExtension::Shuffle(list);
        EXPECT_EQ(list, before);
        // If Shuffle had drawn, the generator would be one step ahead of the copy and the outputs
        // would differ.
        EXPECT_EQ(ListExtension::Generator().NextU64(), expected.NextU64());
    }
}

TEST_F(ExtensionsTest, SwapExchangesAndReturnsTheSameList) {
    std::vector<std::string> list{"a", "b", "c"};
    // The address is compared, so a returned copy with equal contents would fail.
    EXPECT_EQ(&ListExtension::Swap(list, 0, 2), &list);
    EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));
    ListExtension::Swap(list, 1, 1);
    EXPECT_EQ(list, (std::vector<std::string>{"c", "b", "a"}));
    // Index 3 is one past the end of three elements; either argument being out of range is enough
    // to throw.
    EXPECT_THROW(ListExtension::Swap(list, 3, 0), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(ListExtension::Swap(list, 0, 3), Engine::ArgumentOutOfRangeError);
}

TEST_F(ExtensionsTest, EnumerationValues) {
    EXPECT_EQ(EnumExtension::EntriesCount<Scheme>(), 3u);
    EXPECT_EQ(EnumExtension::EntriesCount<Unregistered>(), 0u);
    std::set<Scheme> seen, seenWithout;
    for (int i = 0; i < 300; ++i) {
        seen.insert(EnumExtension::RandomFrom<Scheme>());
        // The enumeration type is deduced from the excluded value.
        seenWithout.insert(EnumExtension::RandomFromWithExclude(Scheme::Green));
    }
    EXPECT_EQ(seen, (std::set<Scheme>{Scheme::Red, Scheme::Green, Scheme::Blue}));
    EXPECT_EQ(seenWithout, (std::set<Scheme>{Scheme::Red, Scheme::Blue}));
}

TEST_F(ExtensionsTest, EnumerationWithNothingLeftIsTheEmptySequenceError) {
    EXPECT_EQ(EnumExtension::RandomFrom<Single>(), Single::Only);
    EXPECT_THROW(EnumExtension::RandomFromWithExclude(Single::Only), Engine::IndexOutOfRangeError);
    EXPECT_THROW(EnumExtension::RandomFrom<Unregistered>(), Engine::IndexOutOfRangeError);
    // The two failing calls log one message each; the successful pick from Single adds none.
    EXPECT_EQ(Logged().Count("Couldn't get random element. Source IEnumerable is empty."), 2);
}

TEST_F(ExtensionsTest, RandomBoolComparesOneDrawWithTheClampedProbability) {
    for (float p : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f}) {
        for (int i = 0; i < 200; ++i) {
            // Taken anew in each round, as RandomBool advances the global generator by one draw.
            Engine::RandomGenerator expected = Engine::Random::Global();
            const float draw = expected.Value();
            const bool result = BoolExtension::RandomBool(p);
            // With p = 0.25 a draw of 0.2 gives true and 0.3 gives false. Values outside 0 to 1
            // act like the nearer end, so -1 behaves as 0 and 2 as 1.
            EXPECT_EQ(result, draw <= std::clamp(p, 0.0f, 1.0f)) << "p=" << p << " draw=" << draw;
            if (p >= 1) {
                EXPECT_TRUE(result);
            }
            if (p <= 0) {
                // The comparison includes equality, so even probability 0 yields true on a draw of
                // exactly 0.
                EXPECT_EQ(result, draw == 0.0f);
            }
        }
    }
}

}  // namespace
