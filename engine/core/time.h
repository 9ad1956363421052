#pragma once
// Game clock (scaled by the time scale), real clock (unscaled), frame count. Gameplay reads the
// game clock; real time serves fades and time-outs that must run while the game is paused.

#include <cstdint>

namespace Engine {

/// The clock state of one runtime. Headless runs advance it by a fixed delta per frame.
struct Clock {
    double gameTime = 0;        ///< seconds of scaled time since start
    double realTime = 0;        ///< seconds of unscaled time since start
    double fixedTime = 0;       ///< game time at the last physics step
    float deltaTime = 0;        ///< scaled duration of this frame (the fixed step inside physics steps)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

class Time {
public:
    /// Scaled seconds of this frame; inside a physics step, the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// Seconds of game time since start (scaled by the time scale).
    static double GameTime();
    /// Seconds of real time since start (unscaled; in headless runs the sum of frame deltas).
    static double RealtimeSinceStartup();
    static std::int64_t FrameCount();
    static float TimeScale();
    /// 0 freezes game time; real time and frames go on.
    static void SetTimeScale(float scale);
    static float FixedDeltaTime();
    static double FixedTime();
};

}  // namespace Engine
