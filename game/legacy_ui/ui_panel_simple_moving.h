#pragma once
// The panel transition that slides the panel's content in from an anchored position off screen and
// back out again.

#include "engine/core/math.h"
#include "engine/tween/easing.h"
#include "game/legacy_ui/ui_view_transition.h"

namespace Engine { class RectTransform; }

namespace Oskerra::Quorrin::FrameworkUI {

class UIPanelSimpleMoving : public UIViewTransition {
    ENGINE_REFLECTED(UIPanelSimpleMoving)
public:
    void InitialShowState() override;
    void Show() override;
    void Hide() override;

private:
    Engine::RectTransform* ContentRect() const;

    Engine::Vec2 _shownAnchoredPosition{0, 0};
    Engine::Ease _showPanelEase = Engine::Ease::InSine;
    Engine::Vec2 _hidenAnchoredPosition{0, 2048};
    Engine::Ease _hidePanelEase = Engine::Ease::OutSine;
};

/// The content a panel transition animates: a panel view's content, else the view's own rectangle
/// (looked up when the animation starts, since the view takes it after initialising the transition).
Engine::RectTransform* PanelContentOf(const UIBaseView* view);

}  // namespace Oskerra::Quorrin::FrameworkUI
