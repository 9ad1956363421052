// The slot through which a lower folder reaches the implementation an upper folder installed.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/errors.h"
#include "game/config/installed.h"

namespace {

using Oskerra::Quorrin::Installed;

// One interface per test, so that no test sees another's installation.
struct Probe {
    // Text that Get puts into its error when nothing is installed.
    static constexpr const char* kInstalledBy = "RegisterProbeTypes()";
};

struct Answering {
    static constexpr const char* kInstalledBy = "RegisterAnsweringTypes()";
    virtual int Answer() = 0;

protected:
    // Protected and not virtual, so nobody can delete an implementation through the interface.
    ~Answering() = default;
};

// Final, because a class derived from it could otherwise be deleted through a base whose
// destructor is not virtual.
struct Constant final : Answering {
    explicit Constant(int v) : value(v) {}
    int Answer() override { return value; }
    int value;
};

TEST(Installed, WithoutAnImplementationTheCallFailsNamingTheRegistrationThatInstallsIt) {
    // Find reports an empty slot as null, while Get throws.
    ASSERT_EQ(Installed<Probe>::Find(), nullptr);
    try {
        Installed<Probe>::Get();
        FAIL() << "no exception";
    } catch (const Engine::InvalidOperationError& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("Probe has no implementation: RegisterProbeTypes() installs it"), std::string::npos) << text;
        EXPECT_NE(text.find("RegisterGameTypes()"), std::string::npos) << text;
    }
}

TEST(Installed, TheLastInstalledImplementationAnswers) {
    // Static because the slot keeps the object's address, as the last check shows, and stays
    // filled after the test ends.
    static Constant first(1), second(2);
    Installed<Answering>::Install(first);
    EXPECT_EQ(Installed<Answering>::Get().Answer(), 1);
    Installed<Answering>::Install(second);
    EXPECT_EQ(Installed<Answering>::Get().Answer(), 2);
    EXPECT_EQ(Installed<Answering>::Find(), &second);
}

}  // namespace
