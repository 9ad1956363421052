#pragma once
// One tutorial hint: a canvas group that fades in and out in real time (so hints still move while
// game time is frozen), with a text that may fade away on its own after a while.

#include "engine/core/reflection.h"
#include "engine/ui/fwd.h"
#include "framework/managers/mb_with_log.h"

namespace Oskerra::Quorrin::UI {

class UITutorialStep : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UITutorialStep)
public:
    /// Seconds of real time of each fade.
    static constexpr float kFadeTime = 0.2f;
    /// Seconds of real time after a show before an auto-hidden text fades.
    static constexpr float kAutoHideDelay = 2.0f;

    /// Activates the hint and fades it in; it takes input once the fade has ended.
    void Show();
    /// Fades the hint out, then deactivates it.
    void Hide();

    Engine::CanvasGroup* Group() const;
    Engine::TextLabel* Text() const;

private:
    Engine::CanvasGroup& RequireGroup() const;

    Engine::Handle<Engine::CanvasGroup> _canvasGroup;
    Engine::Handle<Engine::TextLabel> _text;
    bool _autoHideText = false;
};

}  // namespace Oskerra::Quorrin::UI
