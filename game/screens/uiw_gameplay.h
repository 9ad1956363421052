#pragma once
// The heads-up display of a round: the tower's health, the wave number and its timer bar, the game
// speed with its two buttons, money and gems, the pause button and the bottom area that slides in
// with the in-round upgrade tabs. It also drives the window's side of the nine-step in-round
// tutorial for a player who has not completed it.
//
// The pause button opens the round menu (UIPPausePanel), which does not stop time: while it is open
// the HUD shows a "round running" badge. Escape or a controller's Start opens and closes it once the
// button is revealed, and B closes it.

#include <utility>
#include <vector>

#include "engine/async/task.h"
#include "engine/core/fwd.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/render/fwd.h"
#include "engine/ui/fwd.h"
#include "framework/ui/ui_window.h"
#include "game/config/fwd.h"
#include "game/gameplay/fwd.h"
#include "game/presentation/fwd.h"

namespace Oskerra::Quorrin::Core { class LevelData; }
namespace Oskerra::Quorrin { class UIRewardAnimator; }

namespace Oskerra::Quorrin::UI {

class UIPlayerStatElement;
class UITutorialStep;

class UIWGameplay : public Trevalo::Core::UI::UIWindow {
    ENGINE_REFLECTED(UIWGameplay)
public:
    static constexpr float kButtonThrottle = 0.1f;
    static constexpr float kSpeedThrottle = 0.5f;

    void OnStartTutorStep();
    void OnCompletedTutorStep();
    /// Binds the HUD to the current level (`_level`).
    void Subscribes();
    /// Bar c / max and text "{0}/{1}" of c and max truncated, with c = max(current, 0).
    void HpHandler(float currentHp, float maxHp);
    /// Wave bar: seconds left / waveDuration.
    void WaveHandler(float val);
    /// Flips the bottom area; `byTabBtn` false also closes both tabs, or reopens the last one.
    void BottomAreaToggle(bool byTabBtn);
    void OnAttackTabToggle(bool state);
    void OnDefenceTabToggle(bool state);
    void AttackTabStateHandler(bool state);
    void DefenceTabStateHandler(bool state);
    /// A 4-image money flight from `pickup.second` to the animator's target; adds the count on completion.
    void OnMoneyPickup(std::pair<int, Engine::Vec3> pickup);
    /// A 2-image gems flight to the gems text; adds the count on completion.
    void OnGemsPickup(std::pair<int, Engine::Vec3> pickup);

    /// The tower's bar colour for a health fraction: green when healthy, through amber to red as it
    /// falls (0.6 and above green, 0.35 amber, 0.15 and below red, blended between).
    static Engine::Color TowerBarColor(float fraction);
    /// How far the low-health pulse is toward its peak (0..1) at `seconds` of real time: 0 from a
    /// quarter of the health up, two beats a second below it.
    static float LowHealthPulse(float fraction, double seconds);

    /// True while the round menu (the pause panel) is shown.
    bool RoundMenuOpen() const;

    bool BottomAreaState() const { return _bottomAreaState; }
    bool AttackTabState() const { return _attackTabState; }
    bool DefenceTabState() const { return _defenceTabState; }
    int LastTab() const { return _lastTab; }
    Core::LevelData* Level() const;

protected:
    Engine::Task<> OnCreation() override;
    void OnShowBegin() override;
    Engine::Task<> ShowAnimation() override;
    void OnShowEnd() override;
    void OnHideBegin() override {}
    Engine::Task<> HideAnimation() override;
    void OnHideEnd() override {}

private:
    UITutorialStep& Hint(int index) const;
    void WatchFirstClick(Engine::Button* button);
    void SetTimeScaleGroupActive(bool active);
    Engine::Task<> DisplayPausePanel();
    /// Each frame: the badge follows the round menu; Escape or Start toggles it, B closes it.
    void FollowRoundMenu();
    /// Each frame: the tower's bar beats while its health is low.
    void PulseHealthBar();
    /// A short pop of a balance counter whose amount went up.
    void PopCounter(Engine::RectTransform* counter);
    /// The shoulder buttons step the game speed and the keys 1 to 3 pick it, while its buttons show.
    void FollowSpeedControls();

    Engine::Handle<UIPlayerStatElement> _dmgStatElem;
    Engine::Handle<UIPlayerStatElement> _hpStatElem;
    std::vector<Engine::Handle<UITutorialStep>> _tutorSteps;
    Engine::Handle<Engine::Button> _pauseBtn;
    Engine::Handle<Engine::RectTransform> _viewRectT;
    Engine::Vec2 _viewHiddenPos{0, -310};
    Engine::Handle<Engine::SceneObject> _bottomAreaGo;
    Engine::Handle<Engine::SceneObject> _bottomBtnsGo;
    Engine::Handle<Engine::SceneObject> _backTabGo;
    Engine::Handle<Engine::Button> _toggleBtn;
    Engine::Handle<Engine::Image> _toggleActiveIcon;
    Engine::Handle<Engine::Image> _toggleInactiveIcon;
    Engine::Handle<Engine::TextLabel> _waveText;
    Engine::Handle<Engine::Image> _waveFillImg;
    Engine::Handle<Engine::TextLabel> _hpText;
    Engine::Handle<Engine::Image> _hpFillImg;
    Engine::Handle<Engine::TextLabel> _timeScaleTxt;
    Engine::Handle<Engine::Button> _timeScalePrevBtn;
    Engine::Handle<Engine::Button> _timeScaleNextBtn;
    Engine::Handle<Engine::TextLabel> _moneyTxt;
    Engine::Handle<Engine::TextLabel> _gemsTxt;
    Engine::Handle<Engine::SceneObject> _attackTabGo;
    Engine::Handle<Engine::Button> _attackTabBtn;
    Engine::Handle<Engine::SceneObject> _attackTabBtnInactiveStateGo;
    Engine::Handle<Engine::SceneObject> _attackTabBtnActiveStateGo;
    Engine::Handle<Engine::SceneObject> _defenceTabGo;
    Engine::Handle<Engine::Button> _defenceTabBtn;
    Engine::Handle<Engine::SceneObject> _defenceTabBtnInactiveStateGo;
    Engine::Handle<Engine::SceneObject> _defenceTabBtnActiveStateGo;
    Engine::Handle<Engine::Image> _backImage;
    Engine::Handle<Engine::Sprite> _attackTabSprite;
    Engine::Handle<Engine::Sprite> _defenceTabSprite;
    /// Shown while the round menu is open: the round goes on behind it.
    Engine::Handle<Engine::SceneObject> _roundRunningGo;
    /// Where money and gem packs land on screen (their icons), and the plates that pop when paid.
    Engine::Handle<Engine::RectTransform> _moneyTarget;
    Engine::Handle<Engine::RectTransform> _gemsTarget;
    Engine::Handle<Engine::RectTransform> _moneyCounter;
    Engine::Handle<Engine::RectTransform> _gemsCounter;
    float _hpFraction = 1;
    int _shownMoney = 0;
    int _shownGems = 0;

    Engine::Handle<AppManagers::MData> _data;
    Engine::Handle<AppManagers::MConfig> _config;
    Engine::Handle<AppManagers::MTutorial> _tutorial;
    Engine::Handle<AppManagers::MGame> _game;
    Engine::Handle<AppManagers::MWorld> _world;
    Engine::Handle<Core::LevelData> _level;
    Engine::Handle<UIRewardAnimator> _rewardAnimator;
    bool _bottomAreaState = false;
    bool _attackTabState = false;
    bool _defenceTabState = false;
    int _lastTab = 0;
};

}  // namespace Oskerra::Quorrin::UI
