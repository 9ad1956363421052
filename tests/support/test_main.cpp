// The main of every test executable: the layer's types are registered explicitly, once, before any
// test runs, as the game's start-up path registers them before any content loads.
#include <gtest/gtest.h>

#include "tests/support/engine_test.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    Testing::RegisterTypesUnderTest();
    return RUN_ALL_TESTS();
}
