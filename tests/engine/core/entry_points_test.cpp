// Telling which lifecycle entry points a class declares itself.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflection.h"

namespace {

using Names = std::vector<std::string_view>;

struct Plain : Engine::Behaviour {};
struct PublicHooks : Engine::Behaviour {
    void WhenDestroyed() override {}
    void WhenEnabled() override {}
};
class ReflectedProtected : public Engine::Behaviour {
    ENGINE_REFLECTED(ReflectedProtected)
protected:
    void EachFrame() override {}
};
class ReflectedPrivate : public Engine::Behaviour {
    ENGINE_REFLECTED(ReflectedPrivate)
    void WhenCreated() override {}
    void AfterFrame() override {}
    void EachPhysicsStep() override {}
    void WhenStarted() override {}
    void WhenDisabled() override {}
};
class UnreflectedPrivate : public Engine::Behaviour {
    void WhenEnabled() override {}
};
struct InheritsHooks : PublicHooks {};
struct OtherSignature : Engine::Behaviour {
    void EachFrame(int) {}  // not the entry point
};
struct InheritsEachFrame : ReflectedProtected {};
class UnreflectedProtected : public Engine::Behaviour {
protected:
    void AfterFrame() override {}
};

TEST(EntryPointsTest, OwnDeclarationsOnlyInBlockOrder) {
    EXPECT_EQ(Engine::EntryPointsOf<Plain>::Declared(), Names{});
    EXPECT_EQ(Engine::EntryPointsOf<PublicHooks>::Declared(), (Names{"WhenEnabled", "WhenDestroyed"}));
    EXPECT_EQ(Engine::EntryPointsOf<ReflectedProtected>::Declared(), Names{"EachFrame"});
    EXPECT_EQ(Engine::EntryPointsOf<ReflectedPrivate>::Declared(),
              (Names{"WhenCreated", "WhenStarted", "EachPhysicsStep", "AfterFrame", "WhenDisabled"}));
    EXPECT_EQ(Engine::EntryPointsOf<InheritsHooks>::Declared(), Names{});
    EXPECT_EQ(Engine::EntryPointsOf<OtherSignature>::Declared(), Names{});
    // Without ENGINE_REFLECTED a non-public declaration cannot be seen.
    EXPECT_EQ(Engine::EntryPointsOf<UnreflectedPrivate>::Declared(), Names{});
}

TEST(EntryPointsTest, PerFrameHooksOverriddenItselfOrThroughABase) {
    using Engine::kAfterFrameHook, Engine::kEachFrameHook, Engine::kEachPhysicsStepHook;
    struct Case { const char* name; std::uint8_t hooks, expected; };
    const Case cases[] = {
        {"none", Engine::EntryPointsOf<Plain>::FrameHooks(), 0},
        {"only lifecycle hooks", Engine::EntryPointsOf<PublicHooks>::FrameHooks(), 0},
        {"protected, reflected", Engine::EntryPointsOf<ReflectedProtected>::FrameHooks(), kEachFrameHook},
        {"private, reflected", Engine::EntryPointsOf<ReflectedPrivate>::FrameHooks(), kEachPhysicsStepHook | kAfterFrameHook},
        {"through a base", Engine::EntryPointsOf<InheritsEachFrame>::FrameHooks(), kEachFrameHook},
        // A name that hides the hook counts as an override: only a call is lost that way.
        {"another signature", Engine::EntryPointsOf<OtherSignature>::FrameHooks(), kEachFrameHook},
    };
    for (const Case& c : cases) EXPECT_EQ(int(c.hooks), int(c.expected)) << c.name;
    // Whether a protected override of an unreflected class can be seen depends on the compiler's
    // reading of the access rules; either way it must never count as absent.
    EXPECT_TRUE(Engine::EntryPointsOf<UnreflectedProtected>::FrameHooks() & kAfterFrameHook);
}

}  // namespace
