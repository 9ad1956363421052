#pragma once
// Base fixture of every scene test: a fresh runtime with a deterministic clock, the log captured
// (nothing reaches stderr unless a test asks), and the global random generator at a fixed seed.
// The reflected types of the layer under test are registered before any test runs (test_main.cpp).
// The runtime is headless unless a fixture passes other options (OffscreenOptions for real frames).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/random.h"
#include "engine/core/world.h"

namespace Testing {

/// Registers the types of the layer a test executable covers: the engine's, the framework's (with
/// the engine's) or the game's (with both). Each executable links one definition (tests/CMakeLists.txt
/// picks it from the libraries the tests link); test_main.cpp calls it before the tests run.
void RegisterTypesUnderTest();
/// A runtime in `mode` with every other option at its default.
Engine::RuntimeOptions DeviceOptions(Engine::DeviceMode mode);
/// An offscreen runtime of a width x height window that presents without waiting. Sound and rumble
/// stay recorded unless `devices` asks for them too.
Engine::RuntimeOptions OffscreenOptions(int width, int height, bool devices = false);

class EngineTest : public ::testing::Test {
protected:
    explicit EngineTest(Engine::RuntimeOptions options = {});
    ~EngineTest() override;

    Engine::World& World() { return runtime.GetWorld(); }
    Engine::MainLoop& Loop() { return runtime.Loop(); }
    /// n frames of 1/60 s.
    void Frames(int n) { Loop().StepFrames(n); }
    /// Frames of 1/60 s covering `seconds`.
    void Seconds(float seconds) { Loop().StepSeconds(seconds); }
    Engine::CaptureSink& Logged() { return *capture; }

    Engine::Runtime runtime;
    Engine::ScopedLogCapture capture;
};

}  // namespace Testing
