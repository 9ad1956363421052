#pragma once
// Base of the legacy view transitions: a behaviour on a view's object that animates the view in and
// out with tween sequences and reports the end through the view's callbacks. The base shows and
// hides at once. Subclasses build their sequences through PlayShow/PlayHide, which give every
// transition the same shape: a show kills the running hide and, unless a show is still running,
// sets the initial show state and plays a new show sequence (so a show during a hide reverses it
// from where it is, and a second show is ignored); a hide mirrors it without a state operation.

#include <functional>

#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/tween/sequence.h"

namespace Oskerra::Quorrin::FrameworkUI {

class UIBaseView;

class UIViewTransition : public Engine::Behaviour {
    ENGINE_REFLECTED(UIViewTransition)
public:
    /// The view to animate and its end-of-showing and end-of-hiding callbacks (either may be empty).
    virtual void Initialize(UIBaseView* view, std::function<void()> endShowingCallback, std::function<void()> endHidingCallback);
    virtual void InitialShowState() {}
    virtual void EndShowState() {}
    virtual void InitialHideState() {}
    virtual void EndHideState() {}
    /// Base: the end-of-showing callback at once.
    virtual void Show();
    /// Base: the end-of-hiding callback at once.
    virtual void Hide();

    bool IsActiveShowingAnim() const { return _animShowingInstance.IsActive(); }
    bool IsActiveHidingAnim() const { return _animHidingInstance.IsActive(); }
    void KillShowingAnim();
    void KillHidingAnim();
    /// Main animation time in seconds.
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    UIBaseView* View() const;

protected:
    /// The common show: `build` inserts the tweens into the new sequence.
    void PlayShow(const std::function<void(Engine::Sequence&)>& build);
    /// The common hide.
    void PlayHide(const std::function<void(Engine::Sequence&)>& build);

    Engine::Handle<UIBaseView> _view;
    Engine::Sequence _animShowingInstance;
    Engine::Sequence _animHidingInstance;
    std::function<void()> _endShowingCallback;
    std::function<void()> _endHidingCallback;
    float _duration = 0.6f;
};

}  // namespace Oskerra::Quorrin::FrameworkUI
