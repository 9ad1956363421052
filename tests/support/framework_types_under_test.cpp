/*
 * Defines the registration hook for test executables covering the framework layer.
 */
#include "framework/framework_types.h"
#include "tests/support/engine_test.h"

void Testing::RegisterTypesUnderTest() {
    Trevalo::RegisterFrameworkTypes();
}
