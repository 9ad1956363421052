#pragma once
// Lets a canvas authored for a portrait reference resolution fit any window: the canvas scaler on
// the same object follows the screen's width while the screen is at least as tall (in proportion)
// as the reference, and its height once it is wider. The canvas is then never smaller than the
// reference in either direction, so a portrait layout holds on a phone and in a landscape window.

#include "engine/core/reflection.h"
#include "framework/managers/mb_with_log.h"

namespace Engine { class CanvasScaler; }

namespace Oskerra::Quorrin::UI {

class UICanvasAspectMatch : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UICanvasAspectMatch)
public:
    /// The match for a screen of `width` x `height` pixels against a reference of `refWidth` x
    /// `refHeight`: 0 (follow width) or 1 (follow height). Non-positive sizes give 0.
    static float MatchFor(float width, float height, float refWidth, float refHeight);

protected:
    void WhenCreated() override;
    void EachFrame() override;

private:
    void Apply();

    Engine::Handle<Engine::CanvasScaler> _scaler;
};

}  // namespace Oskerra::Quorrin::UI
