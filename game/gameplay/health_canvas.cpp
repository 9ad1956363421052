#include "game/gameplay/health_canvas.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/platform/input.h"
#include "engine/reactive/streams.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "framework/managers/managers.h"
#include "game/config/installed.h"
#include "game/config/mdata.h"
#include "game/config/mconfig.h"
#include "game/gameplay/combat_feedback_config.h"
#include "game/gameplay/mworld.h"
#include "game/gameplay/view_camera.h"

namespace Oskerra::Quorrin::Core {

using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(HealthCanvas, "Oskerra.Quorrin.Core.HealthCanvas") {
    r.Field("_hpBar", &HealthCanvas::_hpBar)
        .Field("_fillImg", &HealthCanvas::_fillImg)
        .Field("_defaultColor", &HealthCanvas::_defaultColor)
        .Field("_takeDmgColor", &HealthCanvas::_takeDmgColor)
        .Field("_safeDefaultColor", &HealthCanvas::_safeDefaultColor)
        .Field("_safeTakeDmgColor", &HealthCanvas::_safeTakeDmgColor);
}

namespace {
// "{0}" of the damage truncated toward zero; values beyond a 64-bit integer keep their float text.
std::string DamageText(float dmg) {
    const double whole = std::trunc(static_cast<double>(dmg));
    if (std::isfinite(whole) && std::fabs(whole) < 9.0e18) return fmt::format("{}", static_cast<std::int64_t>(whole));
    return fmt::format("{}", whole);
}
}  // namespace

float HealthCanvas::NumberScale(const Engine::Camera& camera, const Engine::Vec3& at, float fontSize, float canvasScale, float screenShare, int screenWidth,
                                int screenHeight) {
    if (camera.IsOrthographic() || !(fontSize > 0) || !(canvasScale > 0) || !(screenShare > 0) || screenWidth <= 0 || screenHeight <= 0) return 1;
    const float depth = camera.WorldToViewportPoint(at).z;
    if (!(depth > camera.NearClip())) return 1;
    const float pixelsPerUnit = static_cast<float>(screenHeight) / (2 * depth * std::tan(camera.FieldOfView() * Engine::kDeg2Rad * 0.5f));
    const float wanted = screenShare * static_cast<float>(std::min(screenWidth, screenHeight));
    return std::clamp(wanted / (fontSize * canvasScale * pixelsPerUnit), 0.2f, 10.0f);
}

Engine::Image* HealthCanvas::FillImg() const { return _fillImg.Get(); }

void HealthCanvas::WhenCreated() { _canvas = GetComponent<Engine::Canvas>(); }

void HealthCanvas::WhenEnabled() { Enable(); }

Engine::Task<> HealthCanvas::Enable() {
    AppManagers::MConfig* config = co_await Managers::ResolveAsync<AppManagers::MConfig>();
    AppManagers::ViewCamera* camera = co_await Installed<AppManagers::ViewCamera::Source>::Get().ResolveAsync();
    if (!IsActiveAndEnabled()) co_return;
    if (config) _config = config;
    if (camera) {
        if (Engine::Canvas* canvas = _canvas.Get()) canvas->SetEventCamera(camera->MainCamera());
        _camT = camera->CamT();
    }
    ShowBar(false);
}

void HealthCanvas::WhenDisabled() {
    _tween.Kill();
    _lifetimeDisposables.Clear();
}

void HealthCanvas::EachFrame() {
    if (ShowsSomething()) FaceView();
}

void HealthCanvas::ShowBar(bool on) {
    Engine::SceneObject* bar = _hpBar.Get();
    if (bar) bar->SetActive(on);
    _barShown = on && bar;
    KeepTurningWhileShown();
}

void HealthCanvas::KeepTurningWhileShown() {
    // Most bots are unhurt, their canvas empty: only one that shows something needs turning.
    SetFrameHooksIdle(Engine::kEachFrameHook, !ShowsSomething());
}

void HealthCanvas::FaceView() {
    // Parallel to the view plane (the camera's forward and up), not turned toward the camera's position.
    if (Engine::Transform* cam = _camT.Get()) GetTransform().SetRotation(Engine::Quat::LookRotation(cam->Forward(), cam->Up()));
    KeepScreenSize();
}

void HealthCanvas::KeepScreenSize() {
    // A far camera (a tall phone framing the whole arena) would shrink the bar to a few pixels: the
    // bar grows until it stands its share of the screen, never below its authored size. Only the
    // bar: the numbers size themselves, and their offsets stay those of the canvas.
    const Engine::Camera* camera = Engine::Camera::Main();
    Engine::SceneObject* bar = _hpBar.Get();
    auto* rect = bar ? dynamic_cast<Engine::RectTransform*>(&bar->GetTransform()) : nullptr;
    if (!camera || !rect) return;
    const auto* world = Managers::Resolve<AppManagers::MWorld>();
    const Configs::CombatFeedbackConfig* feedback = world ? world->CombatFeedback() : nullptr;
    if (!feedback || !(feedback->healthBarScreenHeight > 0)) return;
    if (!_authoredScaleKept) {
        _authoredScale = rect->LocalScale();
        _authoredScaleKept = true;
    }
    const float k = NumberScale(*camera, rect->Position(), rect->SizeDelta().y * _authoredScale.y, GetTransform().LossyScale().y,
                                feedback->healthBarScreenHeight, Engine::Screen::Width(), Engine::Screen::Height());
    rect->SetLocalScale(_authoredScale * std::max(1.0f, k));
}

AppManagers::MConfig* HealthCanvas::Config() {
    // A hit can arrive before the enabling routine has resolved the manager.
    if (!_config) _config = Managers::Resolve<AppManagers::MConfig>();
    return _config.Get();
}

std::pair<Engine::Color, Engine::Color> HealthCanvas::BarColours() const {
    const auto* data = Trevalo::Core::ManagersCore::Managers::Resolve<AppManagers::MData>();
    if (data && data->ColourBlindSafe.Value()) return {_safeDefaultColor, _safeTakeDmgColor};
    return {_defaultColor, _takeDmgColor};
}

void HealthCanvas::ShowTakenDmgHpBar(float currentHp, float maxHp, float dmg) {
    AppManagers::MConfig* config = Config();
    if (!config || !(maxHp > 0)) return;  // no fraction of a zero maximum
    ShowBar(true);
    FaceView();
    Engine::Image* fill = _fillImg.Get();
    const float from = currentHp / maxHp;
    const std::pair<Engine::Color, Engine::Color> colours = BarColours();
    const Engine::Color resting = colours.first, draining = colours.second;
    if (fill) {
        fill->SetFillAmount(from);
        // The template's own resting colour stands until the setting first changes it.
        if (resting != _defaultColor || fill->GetColor() == _safeDefaultColor) fill->SetColor(resting);
    }
    const float d = config->Core()->takenDmgHpBarDuration * 0.5f;

    Engine::Handle<Engine::Image> fillHandle = fill;
    auto last = std::make_shared<float>(from);
    _tween = Engine::Tweens::Value(this, from, (currentHp - dmg) / maxHp, d, [fillHandle, last, draining](float t) {
        *last = t;
        if (Engine::Image* f = fillHandle.Get()) {
            f->SetFillAmount(t);
            f->SetColor(draining);
        }
    });
    // Each hit hides the bar on its own timer, even while a later hit is still draining it.
    _tween.OnComplete([this, fillHandle, last, d, resting] {
        if (Engine::Image* f = fillHandle.Get()) {
            f->SetFillAmount(*last);
            f->SetColor(resting);
        }
        Engine::Timer(d).Subscribe([this] { ShowBar(false); }).AddTo(_lifetimeDisposables);
    });
}

void HealthCanvas::ShowTakenDmgHpTxt(float dmg, const Engine::Vec3& pos, bool vehicle) {
    AppManagers::MConfig* config = Config();
    if (!config) return;
    const Configs::CoreConfig& core = *config->Core();
    const Engine::Transform* templ = core.takenDmgTxtPrefab.Get();
    if (!templ) return;
    FaceView();  // before the number is placed under the canvas at its world point

    Engine::SceneObject* number = Engine::World::Current().Instantiate(&templ->GetSceneObject(), pos, Engine::Quat::Identity(), &GetTransform());
    ++_numbersShown;
    KeepTurningWhileShown();
    number->AddDestroyListener([self = Engine::Handle<HealthCanvas>(this)] {
        if (HealthCanvas* c = self.Get()) {
            --c->_numbersShown;
            c->KeepTurningWhileShown();
        }
    });
    Engine::Transform& t = number->GetTransform();
    if (auto* rect = dynamic_cast<Engine::RectTransform*>(&t)) rect->SetAnchoredPosition(rect->AnchoredPosition() + Engine::Vec2{0, core.takenDmgHpTxtOffset.x});
    t.SetLocalRotation(Engine::Quat::Identity());
    auto* label = number->GetComponentInChildren<Engine::TextLabel>(true);
    if (label) label->SetText(DamageText(dmg));
    // The same size to the eye at any resolution and distance: scaled from the screen, not the canvas.
    const auto* world = Managers::Resolve<AppManagers::MWorld>();
    const Configs::CombatFeedbackConfig* feedback = world ? world->CombatFeedback() : nullptr;
    if (const Engine::Camera* camera = Engine::Camera::Main(); camera && label && feedback) {
        const float s = NumberScale(*camera, t.Position(), label->FontSize(), GetTransform().LossyScale().y, feedback->damageNumberScreenHeight,
                                    Engine::Screen::Width(), Engine::Screen::Height());
        t.SetLocalScale(t.LocalScale() * s);
    }

    const float height = vehicle ? core.takenDmgHpTxtOffset.y * 3 : core.takenDmgHpTxtOffset.y;
    Engine::Handle<Engine::SceneObject> handle = number;
    Engine::Tweens::MoveLocalY(&t, height, core.takenDmgHpTxtDuration).OnComplete([handle] {
        if (Engine::SceneObject* n = handle.Get(); n && !n->IsDestroyRequested()) Engine::World::Current().Destroy(n);
    });
}

}  // namespace Oskerra::Quorrin::Core
