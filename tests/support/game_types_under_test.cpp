/*
 * Defines the registration hook for test executables covering the game layer.
 */
#include "game/game_types.h"
#include "tests/support/engine_test.h"

void Testing::RegisterTypesUnderTest() {
    Oskerra::Quorrin::RegisterGameTypes();
}
