/*
 * Converts the display's safe area into offsets on the root of each screen held by the manager on
 * the same object. WhenStarted runs Apply, which overwrites the offsets instead of adding to them,
 * so calling it again gives the same result for the same display.
 */
#include "game/legacy_ui/ultra_wide_screen_support.h"

#include "engine/core/scene_object.h"
#include "engine/platform/input.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "game/legacy_ui/ui_base_canvas.h"
#include "game/legacy_ui/ui_base_manager.h"

namespace Oskerra::Quorrin::FrameworkUI {

ENGINE_ENUM(SafeArea) {
    Engine::ReflectEnum<SafeArea>({{"Default", SafeArea::Default}, {"iPhoneX", SafeArea::iPhoneX}},
                                  "Oskerra.Quorrin.FrameworkUI.SafeArea");
}

ENGINE_REFLECT(UltraWideScreenSupport, "Oskerra.Quorrin.FrameworkUI.UltraWideScreenSupport") {
    r.Base<Engine::Behaviour>().Field("_safeArea", &UltraWideScreenSupport::_safeArea);
}

float UltraWideScreenSupport::ToAnotherSystemValue(float currFrom, float minFrom, float maxFrom, float minTo, float maxTo) {
    // Needs minFrom and maxFrom to differ, as their distance is the divisor: 5 from [0, 10] onto
    // [100, 200] gives 150.
    return (currFrom - minFrom) / (maxFrom - minFrom) * (maxTo - minTo) + minTo;
}

void UltraWideScreenSupport::WhenStarted() {
    Apply();
}

bool UltraWideScreenSupport::Apply() {
    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    // The height test stands first so that zero never divides; 1080 x 1920 gives 0.5625 and stops
    // here, 1080 x 2400 gives 0.45 and goes on.
    if (height <= 0 || width / height >= 0.5555556f) return false;
    UIBaseManager* manager = GetComponent<UIBaseManager>();
    if (!manager) return true;
    const Engine::Rect safe = Engine::Screen::SafeArea();
    for (UIBaseCanvas* screen : manager->Screens()) {
        auto* scaler = screen->GetComponent<Engine::CanvasScaler>();
        Engine::RectTransform* root = screen->Root();
        if (!scaler || !root) continue;
        const float reference = scaler->ReferenceResolution().y;
        // With a reference height of 1920 on 2400 pixels, a safe bottom of 100 becomes 80 units.
        root->SetOffsetMin({0, reference * safe.y / height});
        root->SetOffsetMax({0, -reference * ((height - safe.height) * 0.5f / height)});
    }
    return true;
}

}  // namespace Oskerra::Quorrin::FrameworkUI
