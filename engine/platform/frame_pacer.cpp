/*
 * Turns the time of each present into a wait until the next slot of a fixed schedule.
 */
#include "engine/platform/frame_pacer.h"

namespace Engine {

double FramePacer::WaitBeforePresent(double now, int rate) {
    if (rate <= 0) {
        _hasLast = false;
        return 0;
    }
    const double period = 1.0 / rate;
    // At rate 50, presenting at 0 sets the slot to 0.02; presenting at 0.015 waits 0.005 and moves
    // it to 0.04.
    if (!_hasLast || now > _next + period) {
        _hasLast = true;
        _next = now + period;
        return 0;
    }
    double wait = _next > now ? _next - now : 0;
    _next += period;
    return wait;
}

}  // namespace Engine
