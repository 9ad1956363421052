/*
 * Fits a panel to the safe area by turning a pixel rectangle into anchor fractions; an object
 * without a RectTransform is destroyed instead.
 */
#include "game/screens/ui_safe_area.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/ui/rect_transform.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UISafeArea, "Oskerra.Quorrin.UI.UISafeArea") {}

void UISafeArea::WhenCreated() {
    _panel = GetComponent<Engine::RectTransform>();
    if (!_panel) {
        LogError("Cannot apply safe area - no RectTransform found.");
        Engine::Destroy(&GetSceneObject());
        return;
    }
    _safeAreaRect = Engine::Screen::SafeArea();
    ApplySafeArea(_safeAreaRect);
}

void UISafeArea::ApplySafeArea(const Engine::Rect& r) {
    if (!_panel) throw Engine::NullReferenceError("[UISafeArea]: no RectTransform to fit.");
    const float w = static_cast<float>(Engine::Screen::Width());
    const float h = static_cast<float>(Engine::Screen::Height());
    // Avoids dividing by zero; the anchors stay as they were.
    if (w <= 0 || h <= 0) return;
    // On a 1000 by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives (0, 0.05) and (1,
    // 0.95).
    _panel->SetAnchorMin({r.x / w, r.y / h});
    _panel->SetAnchorMax({(r.x + r.width) / w, (r.y + r.height) / h});
}

}  // namespace Oskerra::Quorrin::UI
