#include "game/presentation/ui_tutorial_step.h"

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UITutorialStep, "Oskerra.Quorrin.UI.UITutorialStep") {
    r.Field("_canvasGroup", &UITutorialStep::_canvasGroup)
        .Field("_text", &UITutorialStep::_text)
        .Field("_autoHideText", &UITutorialStep::_autoHideText);
}

namespace {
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
}  // namespace

Engine::CanvasGroup* UITutorialStep::Group() const { return _canvasGroup.Get(); }
Engine::TextLabel* UITutorialStep::Text() const { return _text.Get(); }

Engine::CanvasGroup& UITutorialStep::RequireGroup() const {
    if (!_canvasGroup) throw Engine::NullReferenceError("[UITutorialStep]: the hint " + GetSceneObject().Name() + " has no canvas group set.");
    return *_canvasGroup;
}

void UITutorialStep::Show() {
    Engine::CanvasGroup& group = RequireGroup();
    // A fade still running (a hide, or an earlier show) must not finish over this one.
    Engine::Tweens::KillTweensOf(&group);
    group.SetAlpha(0);
    SetInput(group, false);
    GetSceneObject().SetActive(true);
    Engine::Handle<Engine::CanvasGroup> g = &group;
    FadeGroup(group, 1).OnComplete([g] { if (g) SetInput(*g, true); });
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
    }
}

void UITutorialStep::Hide() {
    Engine::CanvasGroup& group = RequireGroup();
    Engine::Tweens::KillTweensOf(&group);
    Engine::Handle<Engine::CanvasGroup> g = &group;
    Engine::Handle<Engine::SceneObject> hint = &GetSceneObject();
    FadeGroup(group, 0).OnComplete([g, hint] {
        if (g) SetInput(*g, false);
        if (hint) hint->SetActive(false);
    });
}

}  // namespace Oskerra::Quorrin::UI
