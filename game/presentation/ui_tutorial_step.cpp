/*
 * Shows and hides one tutorial hint: a box laid beside its target, a pointer in the gap and a
 * pulsing frame around the target. Show stops the old fade, makes the group invisible, activates
 * the object, places it and fades it in; Hide fades out and then deactivates, while HideNow does
 * so at once. Place converts screen rectangles to the parent's units and leaves the choice of side
 * to PlaceBeside, which touches no scene object. Fades and pulse run in real time, so they still
 * move while the tutorial has game time stopped.
 */
#include "game/presentation/ui_tutorial_step.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UITutorialStep, "Oskerra.Quorrin.UI.UITutorialStep") {
    r.Field("_canvasGroup", &UITutorialStep::_canvasGroup)
        .Field("_text", &UITutorialStep::_text)
        .Field("_autoHideText", &UITutorialStep::_autoHideText)
        .Field("_target", &UITutorialStep::_target)
        .Field("_placeClearOf", &UITutorialStep::_placeClearOf)
        .Field("_pointer", &UITutorialStep::_pointer)
        .Field("_highlight", &UITutorialStep::_highlight)
        .Field("_boxGraphics", &UITutorialStep::_boxGraphics)
        .Field("_gap", &UITutorialStep::_gap)
        .Field("_margin", &UITutorialStep::_margin);
}

namespace {
// The callbacks hold a handle, not the reference, so a group destroyed during the fade is skipped.
// In game time this fade would stand still at a time scale of 0 and the hint would stay invisible.
Engine::Tween FadeGroup(Engine::CanvasGroup& group, float to) {
    Engine::Handle<Engine::CanvasGroup> g = &group;
    return Engine::Tweens::To<float>(&group, [g] { return g ? g->Alpha() : 0.0f; }, [g](const float& a) { if (g) g->SetAlpha(a); }, to, UITutorialStep::kFadeTime)
        .SetEase(Engine::Ease::Linear)
        .SetRealtime();
}
void SetInput(Engine::CanvasGroup& group, bool on) {
    group.SetInteractable(on);
    group.SetBlocksRaycasts(on);
}
Engine::Tween FadeColor(Engine::Graphic& graphic, float to, float seconds) {
    Engine::Handle<Engine::Graphic> g = &graphic;
    return Engine::Tweens::To<float>(&graphic, [g] { return g ? g->GetColor().a : 0.0f; },
                                     [g](const float& a) {
                                         if (!g) return;
                                         // Only alpha is replaced, so a colour changed by others
                                         // during the fade is kept.
                                         Engine::Color c = g->GetColor();
                                         c.a = a;
                                         g->SetColor(c);
                                     },
                                     to, seconds);
}
/// A rectangle's screen pixels in the local units of `space`, from its lower-left corner.
Engine::Rect InSpace(Engine::RectTransform& rect, const Engine::Rect& spaceScreen, float unitsPerPixel) {
    const Engine::Rect r = rect.ScreenRect();
    return {(r.x - spaceScreen.x) * unitsPerPixel, (r.y - spaceScreen.y) * unitsPerPixel, r.width * unitsPerPixel, r.height * unitsPerPixel};
}
}  // namespace

// Works on plain rectangles in one shared unit. The target sets the horizontal centre, while
// clearOf sets the height, so the box can point at one thing and stay off a larger one.
UITutorialStep::Placement UITutorialStep::PlaceBeside(const Engine::Rect& target, const Engine::Rect& clearOf, Engine::Vec2 size,
                                                      const Engine::Rect& area, float gap, float margin) {
    Placement p;
    const float left = area.x + margin, right = area.x + area.width - margin;
    const float centre = target.x + target.width * 0.5f;
    p.box.width = size.x;
    p.box.height = size.y;
    // With an area 1080 wide and a margin of 20, a box 400 wide centred on 100 would start at -100
    // and is moved to 20. A box wider than the 1040 left between the margins is centred instead,
    // as the clamp's bounds would be reversed.
    p.box.x = right - left >= size.x ? std::clamp(centre - size.x * 0.5f, left, right - size.x) : area.x + (area.width - size.x) * 0.5f;
    const float roomAbove = area.y + area.height - (clearOf.y + clearOf.height);
    const float roomBelow = clearOf.y - area.y;
    // The roomier side wins, and a tie goes above.
    p.above = roomAbove >= roomBelow;
    const float y = p.above ? clearOf.y + clearOf.height + gap : clearOf.y - gap - size.y;
    // Stays inside the area even if that means covering clearOf. The inner max keeps the bounds in
    // order for a box taller than the area, which then starts at its lower edge.
    p.box.y = std::clamp(y, area.y, std::max(area.y, area.y + area.height - size.y));
    return p;
}

Engine::RectTransform* UITutorialStep::Target() const { return _target.Get(); }
Engine::RectTransform* UITutorialStep::ClearOf() const { return _placeClearOf ? _placeClearOf.Get() : _target.Get(); }

void UITutorialStep::Place() {
    Engine::RectTransform* target = _target.Get();
    auto* box = dynamic_cast<Engine::RectTransform*>(&GetTransform());
    Engine::SceneObject* parentObject = GetSceneObject().Parent();
    auto* space = parentObject ? parentObject->GetComponent<Engine::RectTransform>() : nullptr;
    // Without a target, or a rectangle for the box and its parent, everything stays where it was.
    if (!target || !box || !space) return;
    space->RefreshLayout();
    target->RefreshLayout();
    ClearOf()->RefreshLayout();
    box->RefreshLayout();
    const Engine::Rect spaceScreen = space->ScreenRect();
    const Engine::Rect spaceLocal = space->CachedRect();
    // Guards the division below against a parent with no width yet.
    if (spaceScreen.width <= 0 || spaceLocal.width <= 0) return;
    // One ratio serves both axes: 1080 units over 540 pixels give 2, so a rectangle 100 pixels
    // from the parent's left edge lies at 200 units.
    const float unitsPerPixel = spaceLocal.width / spaceScreen.width;
    const Engine::Rect t = InSpace(*target, spaceScreen, unitsPerPixel);
    const Engine::Rect clear = InSpace(*ClearOf(), spaceScreen, unitsPerPixel);
    const Engine::Rect own = box->CachedRect();
    const Placement p = PlaceBeside(t, clear, {own.width, own.height}, {0, 0, spaceLocal.width, spaceLocal.height}, _gap, _margin);
    // Both anchors and the pivot go to the lower-left corner so that the position can be given
    // directly in PlaceBeside's coordinates. The size was read beforehand and is written back,
    // because changing the anchors would otherwise alter it.
    box->SetAnchorMin({0, 0});
    box->SetAnchorMax({0, 0});
    box->SetPivot({0, 0});
    box->SetSizeDelta({own.width, own.height});
    box->SetAnchoredPosition({p.box.x, p.box.y});
    // The pointer and the frame hang from the box's lower-left corner, in the same units.
    if (Engine::RectTransform* pointer = _pointer.Get()) {
        pointer->SetAnchorMin({0, 0});
        pointer->SetAnchorMax({0, 0});
        pointer->SetPivot({0.5f, 0.5f});
        // Follows the target's centre but keeps 40 units from the box's sides, which needs a box
        // at least 80 wide. For a box at 20 with width 400, a centre of 100 gives 80, and a centre
        // of 30 is held at 60 and gives 40.
        const float x = std::clamp(t.x + t.width * 0.5f, p.box.x + 40, p.box.x + p.box.width - 40) - p.box.x;
        pointer->SetAnchoredPosition({x, p.above ? -_gap * 0.5f : p.box.height + _gap * 0.5f});
        pointer->SetLocalRotation(Engine::Quat::Euler(0, 0, p.above ? 0.0f : 180.0f));
    }
    if (Engine::RectTransform* frame = _highlight.Get()) {
        constexpr float kPad = 10;
        frame->SetAnchorMin({0, 0});
        frame->SetAnchorMax({0, 0});
        frame->SetPivot({0.5f, 0.5f});
        frame->SetSizeDelta({t.width + 2 * kPad, t.height + 2 * kPad});
        // Measured from the box's corner but not limited to the box, since the frame lies over the
        // target.
        frame->SetAnchoredPosition({t.x + t.width * 0.5f - p.box.x, t.y + t.height * 0.5f - p.box.y});
    }
}

void UITutorialStep::StartPulse() {
    Engine::RectTransform* frame = _highlight.Get();
    if (!frame) return;
    Engine::Tweens::KillTweensOf(frame);
    // A killed pulse may leave the frame partly enlarged, and the next one would then swing from
    // that size.
    frame->SetLocalScale({1, 1, 1});
    Engine::Tweens::ScaleLocal(frame, {1.08f, 1.08f, 1}, kPulseTime).SetLoops(-1, Engine::LoopType::Yoyo).SetEase(Engine::Ease::InOutSine).SetRealtime();
}

Engine::CanvasGroup* UITutorialStep::Group() const { return _canvasGroup.Get(); }
Engine::TextLabel* UITutorialStep::Text() const { return _text.Get(); }

// Show, HideNow and Hide call this first, so a hint with no group fails before any of its state
// has changed. Group returns null instead.
Engine::CanvasGroup& UITutorialStep::RequireGroup() const {
    if (!_canvasGroup) throw Engine::NullReferenceError("[UITutorialStep]: the hint " + GetSceneObject().Name() + " has no canvas group set.");
    return *_canvasGroup;
}

void UITutorialStep::Show() {
    Engine::CanvasGroup& group = RequireGroup();
    // A fade still running (a hide, or an earlier show) must not finish over this one.
    Engine::Tweens::KillTweensOf(&group);
    group.SetAlpha(0);
    // Input stays off until the fade-in completes, so a click cannot land on a hint that is still
    // appearing.
    SetInput(group, false);
    GetSceneObject().SetActive(true);
    Place();
    StartPulse();
    Engine::Handle<Engine::CanvasGroup> g = &group;
    FadeGroup(group, 1).OnComplete([g] { if (g) SetInput(*g, true); });
    // Fades the text's own alpha, not the group's, so the pointer and the frame stay visible and
    // the group still takes input.
    if (_autoHideText && _text) {
        Engine::Handle<Engine::TextLabel> t = _text;
        Engine::Tweens::To<float>(t.Get(), [t] { return t->GetColor().a; },
                                  [t](const float& a) {
                                      Engine::Color c = t->GetColor();
                                      c.a = a;
                                      t->SetColor(c);
                                  },
                                  0.0f, kFadeTime)
            .SetDelay(kAutoHideDelay)
            .SetEase(Engine::Ease::Linear)
            .SetRealtime();
        // The box goes with its text: an empty box would say nothing, the pointer still does.
        for (auto& h : _boxGraphics)
            if (Engine::Graphic* g = h.Get()) FadeColor(*g, 0, kFadeTime).SetDelay(kAutoHideDelay).SetEase(Engine::Ease::Linear).SetRealtime();
    }
}

void UITutorialStep::HideNow() {
    Engine::CanvasGroup& group = RequireGroup();
    // A show's fade left running would raise the alpha again and turn input back on at its end.
    Engine::Tweens::KillTweensOf(&group);
    if (Engine::RectTransform* frame = _highlight.Get()) Engine::Tweens::KillTweensOf(frame);
    group.SetAlpha(0);
    SetInput(group, false);
    GetSceneObject().SetActive(false);
}

void UITutorialStep::Hide() {
    Engine::CanvasGroup& group = RequireGroup();
    Engine::Tweens::KillTweensOf(&group);
    Engine::Handle<Engine::CanvasGroup> g = &group;
    Engine::Handle<Engine::SceneObject> hint = &GetSceneObject();
    // Fades from the current alpha, so hiding a half-shown hint does not jump. Deactivation waits
    // for the end of the fade; a Show before then kills the fade, and this callback must not run
    // after it.
    FadeGroup(group, 0).OnComplete([g, hint] {
        if (g) SetInput(*g, false);
        if (hint) hint->SetActive(false);
    });
}

}  // namespace Oskerra::Quorrin::UI
