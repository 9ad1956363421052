#include "tests/support/engine_test.h"

namespace Testing {

EngineTest::EngineTest() { Engine::Random::Seed(12345); }
EngineTest::~EngineTest() = default;

}  // namespace Testing
