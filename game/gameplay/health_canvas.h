#pragma once
// The floating canvas over a bot: it stays parallel to the view plane, shows a rising damage number
// for every hit and a health bar that drains from the old health to the new in the damage colour,
// returns to its resting colour and hides itself a moment later. With the player's colour-blind-safe
// setting the bar rests light and drains dark instead of green and red, the pair such a player
// cannot tell apart.

#include <utility>

#include "engine/async/task.h"
#include "engine/core/fwd.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/render/fwd.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/tween/tween.h"
#include "engine/ui/fwd.h"
#include "framework/managers/mb_with_log.h"
#include "game/config/fwd.h"

namespace Oskerra::Quorrin::Core {

class HealthCanvas : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(HealthCanvas)
public:
    /// Shows the bar at currentHp / maxHp and drains it to (currentHp - dmg) / maxHp over half of
    /// takenDmgHpBarDuration; the bar hides the same time after the drain ends. Health values are
    /// those before the hit. Without MConfig registered nothing happens.
    void ShowTakenDmgHpBar(float currentHp, float maxHp, float dmg);
    /// A damage number (dmg truncated toward zero) created at world point `pos` under the canvas,
    /// rising to takenDmgHpTxtOffset.y (three times that for vehicles) over takenDmgHpTxtDuration,
    /// then destroyed. Without MConfig or a number template nothing happens.
    void ShowTakenDmgHpTxt(float dmg, const Engine::Vec3& pos, bool vehicle);

    /// The local scale that makes a number's text (`fontSize` canvas units on a canvas of world scale
    /// `canvasScale`) stand `screenShare` of the screen's shorter side tall when seen by `camera` at
    /// world point `at`; 1 where that cannot be told (orthographic, behind the camera, no screen).
    static float NumberScale(const Engine::Camera& camera, const Engine::Vec3& at, float fontSize, float canvasScale, float screenShare,
                             int screenWidth, int screenHeight);

    /// The bar object (null when the template sets none) and its fill.
    Engine::SceneObject* HpBar() const { return _hpBar.Get(); }
    Engine::Image* FillImg() const;

protected:
    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenDisabled() override;
    void EachFrame() override;

private:
    Engine::Task<> Enable();
    AppManagers::MConfig* Config();
    void ShowBar(bool on);
    void KeepTurningWhileShown();
    bool ShowsSomething() const { return _barShown || _numbersShown > 0; }
    void FaceView();
    void KeepScreenSize();
    /// The resting and draining colours for the player's setting now.
    std::pair<Engine::Color, Engine::Color> BarColours() const;

    Engine::Handle<Engine::SceneObject> _hpBar;
    Engine::Handle<Engine::Image> _fillImg;
    Engine::Color _defaultColor = Engine::Color::Green();
    Engine::Color _takeDmgColor = Engine::Color::Red();
    Engine::Color _safeDefaultColor{0.95f, 0.93f, 0.8f, 1};
    Engine::Color _safeTakeDmgColor{0.12f, 0.1f, 0.35f, 1};

    Engine::Handle<AppManagers::MConfig> _config;
    Engine::Handle<Engine::Canvas> _canvas;
    Engine::Handle<Engine::Transform> _camT;
    Engine::Tween _tween;
    Engine::SubscriptionBag _lifetimeDisposables;
    // What the canvas shows, kept here so that a frame over many empty canvases reads nothing else.
    bool _barShown = false;
    Engine::Vec3 _authoredScale;
    bool _authoredScaleKept = false;
    int _numbersShown = 0;
};

}  // namespace Oskerra::Quorrin::Core
