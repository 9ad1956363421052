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

}  // namespace
