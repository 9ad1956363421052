// The UI manager's fade layer: a full-screen image on top of every entity whose canvas group opacity
// covers the screen and which blocks the pointer while it is (being) shown.
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/async/awaitables.h"
#include "engine/async/cancellation.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "framework/ui/ui_manager.h"

namespace Trevalo::Core::UI {

float UIManager::FadeAlpha() const { return _fadeCG ? _fadeCG->Alpha() : 0.0f; }
bool UIManager::FadeCatchesInput() const { return _fadeImage && _fadeImage->RaycastTarget(); }
Engine::Color UIManager::FadeColor() const { return _fadeImage ? _fadeImage->GetColor() : Engine::Color::Clear(); }

void UIManager::SetFadeCatchesInput(bool catches) { _fadeImage->SetRaycastTarget(catches); }
void UIManager::SetFadeAlpha(float alpha) { _fadeCG->SetAlpha(alpha); }

void UIManager::SetFadeColor(const Engine::Color& newColor) { _fadeImage->SetColor({newColor.r, newColor.g, newColor.b, 1}); }

Engine::Task<> UIManager::Fade(float duration) { return FadeTo(1, duration); }
Engine::Task<> UIManager::FadeOut(float duration) { return FadeTo(0, duration); }

Engine::Task<> UIManager::FadeTo(float targetAlpha, float duration) {
    if (!(duration >= 0) || std::isinf(duration)) throw Engine::ArgumentOutOfRangeError("duration", "A fade lasts zero or more seconds.");
    return FadeSequence(targetAlpha, duration);
}

Engine::Task<> UIManager::FadeSequence(float targetAlpha, float duration) {
    _fadeDisposable.Clear();
    if (targetAlpha > 0) SetFadeCatchesInput(true);
    if (duration == 0) {
        SetFadeAlpha(targetAlpha);
        if (targetAlpha == 0) SetFadeCatchesInput(false);
        co_return;
    }
    auto routine = std::make_shared<Engine::CancellationSource>();
    FadeRoutine(targetAlpha, duration, routine->Token()).Forget();
    _fadeDisposable.Add(Engine::Disposable::Create([routine] { routine->Cancel(); }));
    // The task keeps its own schedule: a later fade stops the routine, not this wait.
    co_await Engine::Delay(duration);
    co_await Engine::NextFrame(Engine::FrameStage::Update);
}

// One step per frame on game time, so a paused clock holds the layer where it is.
Engine::Task<> UIManager::FadeRoutine(float targetAlpha, float duration, Engine::CancellationToken token) {
    const float from = FadeAlpha();
    const double start = Engine::Time::GameTime();
    if (!co_await Engine::NextFrame(Engine::FrameStage::Update, token).NoThrow()) co_return;
    for (;;) {
        const float t = static_cast<float>((Engine::Time::GameTime() - start) / duration);
        SetFadeAlpha(from + std::clamp(t, 0.0f, 1.0f) * (targetAlpha - from));
        if (t > 1) break;
        if (!co_await Engine::NextFrame(Engine::FrameStage::Update, token).NoThrow()) co_return;
    }
    if (targetAlpha == 0) SetFadeCatchesInput(false);
}

}  // namespace Trevalo::Core::UI
