/*
 * Defines the registration hook for test executables covering the engine layer.
 */
#include "engine/engine_types.h"
#include "tests/support/engine_test.h"

void Testing::RegisterTypesUnderTest() {
    Engine::RegisterEngineTypes();
}
