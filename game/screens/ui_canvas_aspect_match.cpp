#include "game/screens/ui_canvas_aspect_match.h"

#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas_scaler.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UICanvasAspectMatch, "Oskerra.Quorrin.UI.UICanvasAspectMatch") {}

float UICanvasAspectMatch::MatchFor(float width, float height, float refWidth, float refHeight) {
    if (width <= 0 || height <= 0 || refWidth <= 0 || refHeight <= 0) return 0;
    // Wider than the reference proportion: the height is the tighter side.
    return width * refHeight > height * refWidth ? 1.0f : 0.0f;
}

void UICanvasAspectMatch::WhenCreated() {
    _scaler = GetComponent<Engine::CanvasScaler>();
    if (!_scaler) LogError("No CanvasScaler on this object: the canvas keeps its match.");
    Apply();
}

// Each frame, so a desktop window resized or toggled to fullscreen is followed.
void UICanvasAspectMatch::EachFrame() { Apply(); }

void UICanvasAspectMatch::Apply() {
    if (!_scaler) return;
    const Engine::Vec2 ref = _scaler->ReferenceResolution();
    _scaler->SetMatchWidthOrHeight(MatchFor(static_cast<float>(Engine::Screen::Width()), static_cast<float>(Engine::Screen::Height()), ref.x, ref.y));
}

}  // namespace Oskerra::Quorrin::UI
