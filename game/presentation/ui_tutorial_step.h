#pragma once
// One tutorial hint: a canvas group that fades in and out in real time (so hints still move while
// game time is frozen), with a text that may fade away on its own after a while.
//
// A hint about a control names it as its target. On every show the hint's box is placed beside the
// target, clear of it (or of a larger rectangle around it, such as the whole drawer), on the side
// with more room, and its pointer (an arrow between box and target, and a pulsing frame around the
// target) marks the target. When the text fades on its own, the box's own graphics fade with it, so
// no empty box stays behind; the pointer stays on the target until the hint hides.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/ui/fwd.h"
#include "framework/managers/mb_with_log.h"

#include "engine/ui/fwd.h"

namespace Engine {
class Graphic;
}  // namespace Engine

namespace Oskerra::Quorrin::UI {

class UITutorialStep : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UITutorialStep)
public:
    /// Seconds of real time of each fade.
    static constexpr float kFadeTime = 0.2f;
    /// Seconds of real time after a show before an auto-hidden text fades.
    static constexpr float kAutoHideDelay = 2.0f;
    /// Seconds of real time of one beat of the target's frame.
    static constexpr float kPulseTime = 0.45f;

    /// Where a box goes beside a target, in one space with y up.
    struct Placement {
        Engine::Rect box;    ///< the box's rectangle
        bool above = false;  ///< the box is above the target (its pointer points down)
    };
    /// A box of `size` beside `clearOf` within `area`: horizontally centred on `target`, kept `margin`
    /// inside the area's sides; vertically `gap` above or below `clearOf`, on the side with more
    /// room, kept inside the area (only there can it reach the rectangle, when neither side fits).
    static Placement PlaceBeside(const Engine::Rect& target, const Engine::Rect& clearOf, Engine::Vec2 size, const Engine::Rect& area,
                                 float gap, float margin);

    /// Activates the hint and fades it in; it takes input once the fade has ended.
    void Show();
    /// Fades the hint out, then deactivates it.
    void Hide();
    /// Deactivates the hint at once, ending its fades (a window starting afresh).
    void HideNow();

    Engine::CanvasGroup* Group() const;
    Engine::TextLabel* Text() const;
    /// The control the hint is about; null for a hint that only explains.
    Engine::RectTransform* Target() const;
    /// The rectangle the box keeps clear of: `_placeClearOf`, else the target.
    Engine::RectTransform* ClearOf() const;

private:
    Engine::CanvasGroup& RequireGroup() const;
    /// Places the box beside the target and aims the pointer; nothing without a target.
    void Place();
    void StartPulse();

    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    Engine::Handle<Engine::TextLabel> _text;
    bool _autoHideText = false;
    Engine::Handle<Engine::RectTransform> _target;
    Engine::Handle<Engine::RectTransform> _placeClearOf;
    /// The arrow between the box and the target (a child of the hint).
    Engine::Handle<Engine::RectTransform> _pointer;
    /// The frame around the target (a child of the hint).
    Engine::Handle<Engine::RectTransform> _highlight;
    /// The box's own graphics (background, accent) that fade with an auto-hidden text.
    std::vector<Engine::Handle<Engine::Graphic>> _boxGraphics;
    /// Canvas units between the box and what it keeps clear of.
    float _gap = 80;
    /// Canvas units the box keeps from the left and right edges.
    float _margin = 90;
};

}  // namespace Oskerra::Quorrin::UI
