#pragma once
// A button's clicks as streams.

#include "engine/core/subscribers.h"
#include "engine/reactive/observable.h"
#include "engine/ui/fwd.h"

namespace Trevalo::Core::Extensions {

struct ButtonStreamExtension {
    /// The clicks, passing one and then dropping the others for `throttleTime` seconds of real time
    /// (so that a paused game does not freeze its buttons). A null button throws ArgumentNullError.
    static Engine::Observable<Engine::Unit> OnThrottledClickAsObservable(const Engine::Button* button, float throttleTime);
    /// The first click only; the stream completes after it.
    static Engine::Observable<Engine::Unit> OnFirstClickAsObservable(const Engine::Button* button);
};

}  // namespace Trevalo::Core::Extensions
