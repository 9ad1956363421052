// Binding disposables to bags, clearing a bag later, and two-dimensional arrays.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "framework/utilities/extensions/disposable_extension.h"
#include "framework/utilities/extensions/subscription_bag_extension.h"
#include "framework/utilities/extensions/two_dimensional_array_extension.h"
#include "tests/support/engine_test.h"

using namespace Trevalo::Core::Extensions;
using Trevalo::Utilities::Int2;

namespace {

// Tests how disposables are tied to subscription bags, how a bag is cleared after a delay, and how
// two-dimensional containers are measured and indexed. Counted() hands out disposables that raise
// the fixture's shared counter, so a test sees from disposed whether and how often a disposal
// happened. The delayed clear depends on the timer being an item of the bag it will clear:
// clearing or destroying the bag disposes the timer too. Tests move time forward with Seconds()
// and check the counter on both sides of the deadline.
class SubscriptionExtensionsTest : public Testing::EngineTest {
  protected:
    // A disposable that counts its disposals.
    Engine::Disposable Counted() {
        // The callback writes to the fixture through this, so the disposable must not be disposed
        // after the test object is gone.
        return Engine::Disposable::Create([this] { ++disposed; });
    }
    int disposed = 0;
};

TEST_F(SubscriptionExtensionsTest, AddToPutsTheDisposableInEveryBagAndReturnsIt) {
    Engine::SubscriptionBag a, b, c;
    Engine::Disposable d = Counted();
    // The returned handle equals the one passed in, so the call can be used inside an expression.
    EXPECT_EQ(DisposableExtension::AddTo(d, &a, &b, &c), d);
    EXPECT_EQ(a.Count() + b.Count() + c.Count(), 3u);
    // Clearing one of the three bags is enough to dispose the shared item; the other bags still
    // hold their handles to it.
    b.Clear();
    EXPECT_EQ(disposed, 1);
    a.Clear();  // already disposed: once only
    EXPECT_EQ(disposed, 1);
}

TEST_F(SubscriptionExtensionsTest, AddToNamesTheMissingArgument) {
    Engine::SubscriptionBag bag;
    struct Case {
        std::function<void()> call;
        const char* param;
    };
    // The third row leaves out both arguments and expects "disposable", which fixes the order of
    // the checks: the disposable comes before the container.
    const Case cases[] = {
        {[&] { DisposableExtension::AddTo(Engine::Disposable(), &bag); }, "disposable"},
        {[&] { DisposableExtension::AddTo(Counted(), nullptr); }, "container"},
        {[&] { DisposableExtension::AddTo(Engine::Disposable(), nullptr); }, "disposable"},
        {[&] { DisposableExtension::AddTo(Counted(), &bag, static_cast<Engine::SubscriptionBag*>(nullptr)); },
         "additionalContainers"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call returns normally. An exception of another type is not
            // caught below and fails the test by itself.
            ADD_FAILURE() << "no failure for " << c.param;
        } catch (const Engine::ArgumentNullError& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }
}

TEST_F(SubscriptionExtensionsTest, ClearWithDelayClearsAfterTheDelayUnlessClearedBefore) {
    Engine::SubscriptionBag bag;
    bag.Add(Counted());
    SubscriptionBagExtension::ClearWithDelay(&bag, 1.0f);
    EXPECT_EQ(bag.Count(), 2u);  // the item and the timer
    // 0.95 s is short of the 1 s delay; the next 0.1 s brings the total to 1.05 s, past it.
    Seconds(0.95f);
    EXPECT_EQ(disposed, 0);
    Seconds(0.1f);
    EXPECT_EQ(disposed, 1);
    // Zero rather than one: the timer has left the bag together with the item.
    EXPECT_EQ(bag.Count(), 0u);

    // Cleared early: the delayed clear is cancelled and spares what is added afterwards.
    SubscriptionBagExtension::ClearWithDelay(&bag, 1.0f);
    bag.Clear();
    bag.Add(Counted());
    // Twice the delay passes, so a timer that had survived the early clear would have fired and
    // raised the counter to 2.
    Seconds(2);
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(bag.Count(), 1u);
}

TEST_F(SubscriptionExtensionsTest, ClearWithDelayRunsOnGameTime) {
    Engine::SubscriptionBag bag;
    bag.Add(Counted());
    Engine::Time::SetTimeScale(0);
    SubscriptionBagExtension::ClearWithDelay(&bag, 0.5f);
    // At time scale 0 no game time passes, however long the loop runs.
    Seconds(3);
    EXPECT_EQ(disposed, 0);
    Engine::Time::SetTimeScale(2);
    // 0.3 s at scale 2 is 0.6 s of game time, which exceeds the delay of 0.5 s.
    Seconds(0.3f);
    EXPECT_EQ(disposed, 1);
}

TEST_F(SubscriptionExtensionsTest, ClearWithDelayOfADestroyedBagDoesNothing) {
    {
        auto bag = std::make_unique<Engine::SubscriptionBag>();
        // The helper gets a plain pointer and takes no ownership, so the bag dies at the end of
        // this block with its timer still pending.
        SubscriptionBagExtension::ClearWithDelay(bag.get(), 0.2f);
    }
    Seconds(1);  // would clear a dead bag if the timer survived it (ASan)
    EXPECT_THROW(SubscriptionBagExtension::ClearWithDelay(nullptr, 1), Engine::ArgumentNullError);
}

TEST_F(SubscriptionExtensionsTest, TwoDimensionalArrays) {
    const int builtIn[2][3] = {{1, 2, 3}, {4, 5, 6}};
    const std::array<std::array<int, 2>, 3> fixed{{{1, 2}, {3, 4}, {5, 6}}};
    const std::vector<std::vector<int>> nested{{1, 2, 3, 4}, {5, 6, 7, 8}};
    // Size is (rows, columns), and an index follows the same order: {1, 2} means row 1, column 2.
    EXPECT_EQ(TwoDimensionalArrayExtension::GetSize(builtIn), Int2(2, 3));
    EXPECT_EQ(TwoDimensionalArrayExtension::GetSize(fixed), Int2(3, 2));
    EXPECT_EQ(TwoDimensionalArrayExtension::GetSize(nested), Int2(2, 4));
    // With no rows there is no first row to take a width from, and both components are 0.
    EXPECT_EQ(TwoDimensionalArrayExtension::GetSize(std::vector<std::vector<int>>{}), Int2(0, 0));
    EXPECT_EQ(TwoDimensionalArrayExtension::Get(builtIn, {1, 2}), 6);
    EXPECT_EQ(TwoDimensionalArrayExtension::Get(fixed, {2, 0}), 5);
    EXPECT_EQ(TwoDimensionalArrayExtension::Get(nested, {0, 3}), 4);
    // One index past each end and one below each start, with the other component valid, so each
    // bound is tested alone.
    for (Int2 outside : {Int2(2, 0), Int2(0, 3), Int2(-1, 0), Int2(0, -1)})
        EXPECT_THROW(TwoDimensionalArrayExtension::Get(builtIn, outside), Engine::IndexOutOfRangeError);

    // Indexed by the element's value, 1 to 6; slot 0 stays unused.
    std::vector<int> seen(7, 0);
    for (int i = 0; i < 300; ++i)
        ++seen[static_cast<std::size_t>(TwoDimensionalArrayExtension::GetRandomElement(builtIn))];
    for (int v = 1; v <= 6; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << v;
    // Also covers the four failed Get calls above: they throw without logging.
    EXPECT_TRUE(Logged().Entries().empty());
}

TEST_F(SubscriptionExtensionsTest, ARandomElementOfAnArrayWithAnEmptyDimensionIsAnError) {
    // Two kinds of empty: no rows at all, and two rows without a column. Both leave no element to
    // draw.
    const std::vector<std::vector<int>> noRows, noColumns{{}, {}};
    const std::array<std::array<int, 0>, 2> fixedNoColumns{};
    EXPECT_THROW(TwoDimensionalArrayExtension::GetRandomElement(noRows), Engine::IndexOutOfRangeError);
    EXPECT_THROW(TwoDimensionalArrayExtension::GetRandomElement(noColumns), Engine::IndexOutOfRangeError);
    EXPECT_THROW(TwoDimensionalArrayExtension::GetRandomElement(fixedNoColumns),
                 Engine::IndexOutOfRangeError);
    EXPECT_EQ(Logged().Count("Couldn't get random element. Source array is empty."), 3);
}

}  // namespace
