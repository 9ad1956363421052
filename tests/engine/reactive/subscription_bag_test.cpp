// SubscriptionBag and AddTo: ending together, reuse after Clear, disposal.
#include <gtest/gtest.h>

#include <vector>

#include "engine/reactive/signal.h"
#include "engine/reactive/subscription_bag.h"

using namespace Engine;

namespace {

// Clear ends what the bag holds but leaves it open, so one bag can serve several rounds of
// subscriptions. Both the member and the free form of AddTo are used to fill it.
TEST(SubscriptionBagTest, ClearEndsEverySubscriptionAndTheBagStaysUsable) {
    Signal<> s;
    int calls = 0;
    SubscriptionBag bag;
    s.Subscribe([&] { ++calls; }).AddTo(bag);
    AddTo(s.Subscribe([&] { ++calls; }), bag);
    s.Fire();
    EXPECT_EQ(calls, 2);
    bag.Clear();
    EXPECT_EQ(bag.Count(), 0u);
    s.Fire();
    EXPECT_EQ(calls, 2);
    s.Subscribe([&] { ++calls; }).AddTo(bag);
    s.Fire();
    // Only the newly added handler answers; the two from before the Clear would have raised the
    // count to 5.
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(bag.IsDisposed());
}

// Dispose is final, unlike Clear. An item added afterwards is ended immediately and not stored, so
// a late subscription cannot outlive its owner unnoticed.
TEST(SubscriptionBagTest, AfterDisposeEveryAddedItemEndsAtOnce) {
    SubscriptionBag bag;
    int ended = 0;
    bag.Add(Disposable::Create([&] { ++ended; }));
    bag.Dispose();
    EXPECT_EQ(ended, 1);
    bag.Add(Disposable::Create([&] { ++ended; }));
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(bag.Count(), 0u);
}

// Bag a ends its items in the order they were added. The first item is also in b, but it is
// already over by the time b is cleared, so its action does not run a second time.
TEST(SubscriptionBagTest, ItemsEndInOrderAndOnceEvenWhenHeldByTwoBags) {
    std::vector<int> order;
    SubscriptionBag a, b;
    AddTo(Disposable::Create([&] { order.push_back(1); }), a, b);
    Disposable::Create([&] { order.push_back(2); }).AddTo(a);
    a.Clear();
    b.Clear();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// The item being ended puts a new one into the same bag. Clear handles only the items present when
// it started, so the new one stays, and an item that keeps adding others cannot make a single
// Clear run on.
TEST(SubscriptionBagTest, AnItemAddedWhileClearingStaysForTheNextClear) {
    SubscriptionBag bag;
    int later = 0;
    bag.Add(Disposable::Create([&] { bag.Add(Disposable::Create([&] { ++later; })); }));
    bag.Clear();
    EXPECT_EQ(bag.Count(), 1u);
    EXPECT_EQ(later, 0);
    bag.Clear();
    EXPECT_EQ(later, 1);
}

// The bag's destructor ends its items, so a bag held as a member ties subscriptions to the
// lifetime of its owner.
TEST(SubscriptionBagTest, DestroyingTheBagEndsWhatItHolds) {
    Signal<> s;
    int calls = 0;
    {
        SubscriptionBag bag;
        s.Subscribe([&] { ++calls; }).AddTo(bag);
    }
    s.Fire();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(s.SubscriberCount(), 0u);
}

TEST(SubscriptionBagTest, RejectsEmptyItemsAndRemovesSingleOnes) {
    SubscriptionBag bag;
    // An empty token has nothing to end, so it is refused by Add and by AddTo alike.
    EXPECT_THROW(bag.Add(Disposable()), ArgumentNullError);
    EXPECT_THROW(Disposable().AddTo(bag), ArgumentNullError);
    int ended = 0;
    Disposable d = Disposable::Create([&] { ++ended; });
    d.AddTo(bag);
    // Remove ends the item as well as taking it out, which the count of 1 below confirms. The
    // second call finds nothing and reports false.
    EXPECT_TRUE(bag.Remove(d));
    EXPECT_FALSE(bag.Remove(d));
    EXPECT_EQ(ended, 1);
    d.Dispose();  // idempotent
    EXPECT_EQ(ended, 1);
}

}  // namespace
