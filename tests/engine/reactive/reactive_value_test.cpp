// ReactiveValue: current value first, change-only notification, read-only views, copies, reflection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

// Subscribing calls the handler at once with the current value. After that only real changes
// count, compared with the value just before: going back to 3 is reported although 3 was heard
// earlier.
TEST(ReactiveValueTest, SubscribingDeliversTheCurrentValueFirstThenEveryChange) {
    ReactiveValue<int> level = 3;
    std::vector<int> seen;
    Disposable d = level.Subscribe([&](const int& v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{3}));
    level = 4;
    level.SetValue(4);  // equal: nobody hears it
    level = 3;
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 3}));
    d.Dispose();
    level = 9;
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(level.Value(), 9);
}

TEST(ReactiveValueTest, ForcedNotificationReachesSubscribersWithAnUnchangedValue) {
    ReactiveValue<std::string> name = std::string("a");
    int calls = 0;
    auto d = name.Subscribe([&] { ++calls; });
    name.SetValueAndForceNotify("a");
    // One call comes from subscribing and one from the forced notification; a plain SetValue with
    // the same text would add none.
    EXPECT_EQ(calls, 2);
}

// The view shares the value with the holder and does not copy it, so it sees the change to 2 and
// stays readable after the holder is destroyed.
TEST(ReactiveValueTest, ReadOnlyViewFollowsTheValueAndOutlivesTheHolder) {
    std::vector<int> seen;
    Disposable d;
    auto holder = std::make_unique<ReactiveValue<int>>(1);
    ReadOnlyReactiveValue<int> view = holder->ReadOnly();
    d = view.Subscribe([&](int v) { seen.push_back(v); });
    *holder = 2;
    EXPECT_EQ(view.Value(), 2);
    holder.reset();
    EXPECT_EQ(view.Value(), 2);  // the view keeps the value alive
    d.Dispose();
    // Destroying the holder sends no extra value to subscribers.
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// Copy construction and assignment differ. A new copy starts with the value and no subscribers,
// while assigning to an existing object keeps its subscribers and tells them about the new value.
TEST(ReactiveValueTest, ACopyHoldsTheValueButNotTheSubscribers) {
    ReactiveValue<int> a = 5;
    int heard = 0;
    auto d = a.Subscribe([&](int v) { heard = v; });
    ReactiveValue<int> b = a;
    EXPECT_EQ(b.Value(), 5);
    EXPECT_EQ(b.SubscriberCount(), 0u);
    b = 7;
    // The two objects are independent after the copy, so changing b must leave a at 5.
    EXPECT_EQ(a.Value(), 5);
    a = b;  // assignment notifies a's subscribers
    EXPECT_EQ(heard, 7);
}

// Setting 1 reaches the first subscriber, which sets 2. That change is delivered to both
// subscribers before the outer delivery goes on and hands 1 to the second.
TEST(ReactiveValueTest, ASubscriberChangingTheValueDuringDeliveryIsSafe) {
    ReactiveValue<int> v = 0;
    std::vector<int> first, second;
    auto a = v.Subscribe([&](int x) {
        first.push_back(x);
        if (x == 1) v = 2;  // nested change
    });
    auto b = v.Subscribe([&](int x) { second.push_back(x); });
    v = 1;
    // The last value the second subscriber heard is 1 while the stored value is 2. A handler that
    // needs the latest state should read Value() and not rely on its argument.
    EXPECT_EQ(v.Value(), 2);
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2}));
    // The second subscriber hears the nested change first, then the delivery it was part of.
    EXPECT_EQ(second, (std::vector<int>{0, 2, 1}));
}

// The comparison is on the address, so assigning &x twice notifies once. Null is an ordinary value
// here: it is delivered on subscribing and again when the pointer goes back to it.
TEST(ReactiveValueTest, PointerValuesNotifyOnlyWhenThePointerChanges) {
    int x = 0, y = 0;
    ReactiveValue<int*> current;
    int calls = 0;
    auto d = current.Subscribe([&] { ++calls; });
    current = &x;
    current = &x;
    current = &y;
    current = nullptr;
    EXPECT_EQ(calls, 4);  // initial null, &x, &y, null
}

// ---- reflection: a serialized ReactiveValue field is cloned by Instantiate and read by content.

class Counter : public Behaviour {
    ENGINE_REFLECTED(Counter)
public:
    ReactiveValue<int> count = 0;
    ReactiveValue<std::vector<float>> steps;
};

// Only registered fields are known to reflection, and both must be listed for the clone to receive
// them.
ENGINE_REFLECT(Counter, "Tests.Reactive.Counter") { r.Field("count", &Counter::count).Field("steps", &Counter::steps); }

// A reactive value is described as a wrapper whose element is the description of the inner type.
// Code that uses reflection can thus read and write the content without knowing about subscribers.
TEST(ReactiveValueReflectionTest, DescribesAWrapperOfTheValueType) {
    const TypeDesc& d = Describe<ReactiveValue<int>>();
    EXPECT_EQ(d.kind, ValueKind::Wrapper);
    // Stops the test here when there is no element, because the next line dereferences it.
    ASSERT_NE(d.element, nullptr);
    EXPECT_EQ(d.element->kind, ValueKind::Int);
    EXPECT_EQ(Describe<ReactiveValue<std::vector<float>>>().element->kind, ValueKind::List);

    ReactiveValue<int> v = 4;
    int heard = 0;
    auto sub = v.Subscribe([&](int x) { heard = x; });
    int out = 0;
    // Load and store work on the plain inner type: out and in are ints, not reactive values.
    d.load(&v, &out);
    EXPECT_EQ(out, 4);
    const int in = 11;
    d.store(&v, &in);
    EXPECT_EQ(v.Value(), 11);
    // A store through reflection notifies like an ordinary assignment, so listeners also hear
    // values written that way.
    EXPECT_EQ(heard, 11);
}

class ReactiveValueInstantiateTest : public Testing::EngineTest {
  protected:
    // Has to run before Instantiate, which relies on the registered description of the component.
    ReactiveValueInstantiateTest() { Engine::RegisterReflected<Counter>(); }
};

TEST_F(ReactiveValueInstantiateTest, InstantiateCopiesTheCurrentValue) {
    auto tpl = SceneObject::CreateDetached("Tpl");
    auto* c = tpl->AddComponent<Counter>();
    c->count = 42;
    c->steps = std::vector<float>{0.5f, 1.5f};
    SceneObject* clone = World().Instantiate(tpl.get());
    auto* cc = clone->GetComponent<Counter>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->count.Value(), 42);
    EXPECT_EQ(cc->steps.Value(), (std::vector<float>{0.5f, 1.5f}));
    // The clone has its own reactive value, so changing it must not reach the template.
    cc->count = 1;
    EXPECT_EQ(c->count.Value(), 42);
}

}  // namespace
