#pragma once
// Keeps presented frames at least 1 / rate apart. Time is passed in, so the arithmetic is testable;
// the window feeds it the steady clock.

namespace Engine {

class FramePacer {
public:
    /// Seconds to wait before presenting at `now` (seconds on a monotonic clock) so that frames stay
    /// on a schedule of `rate` per second; 0 when `rate` <= 0 or the frame is already late. A frame
    /// more than one period late restarts the schedule instead of rushing to catch up.
    double WaitBeforePresent(double now, int rate);
    /// Forget the schedule (after a pause, a resize, a fullscreen switch).
    void Reset() { _hasLast = false; }

private:
    double _next = 0;
    bool _hasLast = false;
};

}  // namespace Engine
