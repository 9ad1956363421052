#pragma once
// The panel transition that scales the panel's content up while fading it in, and back down while
// fading it out.

#include "engine/core/math.h"
#include "engine/tween/easing.h"
#include "engine/ui/fwd.h"
#include "game/legacy_ui/ui_view_transition.h"

namespace Oskerra::Quorrin::FrameworkUI {

class UIPanelSimpleScaling : public UIViewTransition {
    ENGINE_REFLECTED(UIPanelSimpleScaling)
public:
    /// Takes the canvas group of this object, adding one when missing.
    void Initialize(UIBaseView* view, std::function<void()> endShowingCallback, std::function<void()> endHidingCallback) override;
    /// Content scale to the hidden scale; the alpha is left as it is.
    void InitialShowState() override;
    void Show() override;
    void Hide() override;

private:
    Engine::RectTransform* ContentRect() const;

    Engine::Vec3 _shownScale{1, 1, 1};
    Engine::Ease _showEase = Engine::Ease::OutBack;
    Engine::Vec3 _hiddenScale{0.3f, 0.3f, 0.3f};
    Engine::Ease _hideEase = Engine::Ease::OutBack;
    Engine::Handle<Engine::CanvasGroup> _cgContent;
};

}  // namespace Oskerra::Quorrin::FrameworkUI
