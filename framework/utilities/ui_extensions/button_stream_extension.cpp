/*
 * Builds a throttled and a one-shot stream from a button's clicks, refusing a null button before
 * its click stream is touched.
 */
#include "framework/utilities/ui_extensions/button_stream_extension.h"

#include "engine/core/errors.h"
#include "engine/ui/button.h"

namespace Trevalo::Core::Extensions {

Engine::Observable<Engine::Unit> ButtonStreamExtension::OnThrottledClickAsObservable(
    const Engine::Button* button, float throttleTime) {
    if (!button) throw Engine::ArgumentNullError("button");
    // With a `throttleTime` of 0.5, a click passes and another 0.3 s later is dropped.
    return button->OnClick().ThrottleFirst(throttleTime, true);
}

Engine::Observable<Engine::Unit> ButtonStreamExtension::OnFirstClickAsObservable(
    const Engine::Button* button) {
    if (!button) throw Engine::ArgumentNullError("button");
    return button->OnClick().First();
}

}  // namespace Trevalo::Core::Extensions
