/*
 * Stamps each rumble with the runtime's clock as it is recorded, and empties the record on
 * request.
 */
#include "engine/haptics/recording_haptics_backend.h"

#include "engine/core/main_loop.h"

namespace Engine {

void RecordingHapticsBackend::Rumble(float strength, int milliseconds) {
    RecordedRumble r{strength, milliseconds, 0, 0};
    // Without a current runtime the stamp stays at zero.
    if (Runtime* rt = Runtime::TryCurrent()) {
        r.realTime = rt->GetClock().realTime;
        r.frame = rt->GetClock().frameCount;
    }
    _rumbles.push_back(r);
}

void RecordingHapticsBackend::Clear() {
    _requests.clear();
    _rumbles.clear();
    _stops = 0;
}

}  // namespace Engine
