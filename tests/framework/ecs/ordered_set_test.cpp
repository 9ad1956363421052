// The insertion-ordered set the registries and systems keep their members in.
#include <gtest/gtest.h>

#include "framework/ecs/ordered_set.h"

namespace {

using Trevalo::Core::ECS::OrderedSet;

std::vector<int> Items(const OrderedSet<int>& s) { return {s.begin(), s.end()}; }

TEST(OrderedSetTest, KeepsInsertionOrderThroughRemovalsAndCompaction) {
    OrderedSet<int> s;
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(s.Add(i));
    EXPECT_FALSE(s.Add(5));
    for (int i = 0; i < 100; i += 3) EXPECT_TRUE(s.Remove(i));
    EXPECT_FALSE(s.Remove(0));
    for (int i = 0; i < 100; ++i)
        if (i % 3 == 1) s.Remove(i);
    s.Add(0);  // holes are the majority now: squeezed out, order kept, 0 goes last
    std::vector<int> expected;
    for (int i = 0; i < 100; ++i)
        if (i % 3 == 2) expected.push_back(i);
    expected.push_back(0);
    EXPECT_EQ(Items(s), expected);
    EXPECT_EQ(s.Count(), expected.size());
    EXPECT_EQ(s.Snapshot(), expected);
    EXPECT_TRUE(s.Contains(0));
    EXPECT_FALSE(s.Contains(1));
}

TEST(OrderedSetTest, RemovingDuringAWalkIsSafeAndSkipsTheRemoved) {
    OrderedSet<int> s;
    for (int i = 0; i < 6; ++i) s.Add(i);
    std::vector<int> seen;
    for (int i : s) {
        seen.push_back(i);
        s.Remove(i);      // the current one
        s.Remove(i + 1);  // and the next
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 4}));
    EXPECT_TRUE(s.Empty());
    EXPECT_EQ(s.begin(), s.end());
}

}  // namespace
