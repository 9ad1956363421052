#pragma once
// The main-menu window: money, gems and the tower's full health at its saved level, the Attack and
// Defence tabs of menu upgrade elements, the play button, the statistics button (UIPStatistics), and
// the two-step menu tutorial on the first visit after the in-round tutorial. Money is reset to 80 at
// every show.

#include <vector>

#include "engine/async/task.h"
#include "engine/core/fwd.h"
#include "engine/core/reflection.h"
#include "engine/render/fwd.h"
#include "engine/ui/fwd.h"
#include "framework/ui/ui_window.h"
#include "game/config/fwd.h"
#include "game/gameplay/fwd.h"
#include "game/presentation/fwd.h"

namespace Oskerra::Quorrin::UI {

class UIPlayerStatElement;
class UITutorialStep;

class UIWMain : public Trevalo::Core::UI::UIWindow {
    ENGINE_REFLECTED(UIWMain)
public:
    /// Money at every show of the menu.
    static constexpr int kMenuMoney = 80;
    static constexpr float kPlayThrottle = 0.5f;
    static constexpr float kTabThrottle = 0.1f;

    /// Buttons shown, the attack tab open only once the menu tutorial is done, defence closed.
    void DefaultMenuState();
    /// Opens (true) or closes the attack tab; opening makes it the last tab.
    void AttackTab(bool state);
    void DefenceTab(bool state);
    /// Shows or hides the play, both tab and the statistics buttons together.
    void ShowHideButtons(bool show);
    /// Shows the statistics pop-up.
    Engine::Task<> OpenStatistics();
    /// Stops the menu's bindings, then launches the round.
    Engine::Task<> LaunchRound();
    /// Hides the tabs, buttons and backdrop, then launches the round.
    Engine::Task<> OnPlayButtonClick();

    /// 0: attack, 1: defence.
    int LastTab() const { return _lastTab; }

protected:
    Engine::Task<> OnCreation() override;
    void OnShowBegin() override;
    Engine::Task<> ShowAnimation() override;
    void OnShowEnd() override;
    void OnHideBegin() override {}
    Engine::Task<> HideAnimation() override;
    void OnHideEnd() override {}

private:
    void OnTutorialStepStart();
    Engine::Task<> OnTutorialStepCompleted();
    UITutorialStep& Hint(int index) const;
    void SetBackdrop(int tab);

    Engine::Handle<UIPlayerStatElement> _fireRateStatElem;
    std::vector<Engine::Handle<UITutorialStep>> _tutorSteps;
    Engine::Handle<Engine::TextLabel> _hpTxt;
    Engine::Handle<Engine::TextLabel> _moneyTxt;
    Engine::Handle<Engine::TextLabel> _gemsTxt;
    Engine::Handle<Engine::SceneObject> _attackTabGo;
    Engine::Handle<Engine::SceneObject> _attackActiveGo;
    Engine::Handle<Engine::SceneObject> _attackInactiveGo;
    Engine::Handle<Engine::Button> _attackTabBtn;
    Engine::Handle<Engine::SceneObject> _defenceTabGo;
    Engine::Handle<Engine::SceneObject> _defenceActiveGo;
    Engine::Handle<Engine::SceneObject> _defenceInactiveGo;
    Engine::Handle<Engine::Button> _defenceTabBtn;
    Engine::Handle<Engine::Button> _playBtn;
    Engine::Handle<Engine::Button> _statsBtn;
    Engine::Handle<Engine::SceneObject> _playActiveGo;    // declared; no behaviour
    Engine::Handle<Engine::SceneObject> _playInactiveGo;  // declared; no behaviour
    Engine::Handle<Engine::Image> _backImage;
    Engine::Handle<Engine::Sprite> _attackTabSprite;
    Engine::Handle<Engine::Sprite> _defenceTabSprite;

    Engine::Handle<AppManagers::MData> _data;
    Engine::Handle<AppManagers::MConfig> _config;
    Engine::Handle<AppManagers::MGame> _game;
    Engine::Handle<AppManagers::MTutorial> _tutorial;
    int _lastTab = 0;
};

}  // namespace Oskerra::Quorrin::UI
