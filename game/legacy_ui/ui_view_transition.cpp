/*
 * Holds the view, the end callbacks and one sequence per direction for transitions that derive
 * from it. Subclasses pass PlayShow or PlayHide a function that fills a fresh sequence; the base
 * Show and Hide skip animation and call back at once. Starting one direction kills the other, so
 * the two never compete for the same properties.
 */
#include "game/legacy_ui/ui_view_transition.h"

#include "engine/tween/tweens.h"
#include "game/legacy_ui/ui_base_view.h"

namespace Oskerra::Quorrin::FrameworkUI {

ENGINE_REFLECT(UIViewTransition, "Oskerra.Quorrin.FrameworkUI.UIViewTransition") {
    r.Base<Engine::Behaviour>().Field("duration", &UIViewTransition::_duration);
}

void UIViewTransition::Initialize(UIBaseView* view, std::function<void()> endShowingCallback, std::function<void()> endHidingCallback) {
    _view = view;
    _endShowingCallback = std::move(endShowingCallback);
    _endHidingCallback = std::move(endHidingCallback);
}

void UIViewTransition::Show() {
    if (_endShowingCallback) _endShowingCallback();
}

void UIViewTransition::Hide() {
    if (_endHidingCallback) _endHidingCallback();
}

void UIViewTransition::KillShowingAnim() {
    if (IsActiveShowingAnim()) _animShowingInstance.Kill();
}

void UIViewTransition::KillHidingAnim() {
    if (IsActiveHidingAnim()) _animHidingInstance.Kill();
}

UIBaseView* UIViewTransition::View() const { return _view.Get(); }

void UIViewTransition::PlayShow(const std::function<void(Engine::Sequence&)>& build) {
    KillHidingAnim();
    // A repeated show while one is running is ignored, so the content does not jump back to its
    // hidden state.
    if (IsActiveShowingAnim()) return;
    // Must come before the build so that the tweens start from the hidden state.
    InitialShowState();
    Engine::Sequence sequence = Engine::Tweens::CreateSequence();
    build(sequence);
    if (_endShowingCallback) sequence.OnComplete(_endShowingCallback);
    _animShowingInstance = sequence;
}

void UIViewTransition::PlayHide(const std::function<void(Engine::Sequence&)>& build) {
    KillShowingAnim();
    if (IsActiveHidingAnim()) return;
    // Unlike PlayShow, no state is reset, so a hide that interrupts a show continues from the
    // current values.
    Engine::Sequence sequence = Engine::Tweens::CreateSequence();
    build(sequence);
    if (_endHidingCallback) sequence.OnComplete(_endHidingCallback);
    _animHidingInstance = sequence;
}

}  // namespace Oskerra::Quorrin::FrameworkUI
