/*
 * Builds the runtime options that fixtures pass to EngineTest, whose constructor moves them into
 * the runtime and then seeds the shared random generator.
 */
#include "tests/support/engine_test.h"

#include <utility>

namespace Testing {

Engine::RuntimeOptions DeviceOptions(Engine::DeviceMode mode) {
    Engine::RuntimeOptions o;
    o.devices = mode;
    return o;
}

Engine::RuntimeOptions OffscreenOptions(int width, int height, bool devices) {
    Engine::RuntimeOptions o;
    o.devices = Engine::DeviceMode::Offscreen;
    o.window.width = width;
    o.window.height = height;
    // With both off, frames are not held to a display's refresh rate.
    o.window.vsync = o.window.framePacing = false;
    o.deviceAudio = o.deviceHaptics = devices;
    return o;
}

EngineTest::EngineTest(Engine::RuntimeOptions options) : runtime(std::move(options)) { Engine::Random::Seed(12345); }
EngineTest::~EngineTest() = default;

}  // namespace Testing
