#pragma once
// The main-menu window: money, gems and the tower's full health at its saved level, the Attack and
// Defence tabs of menu upgrade elements, the play button, the statistics button (UIPStatistics), and
// the two-step menu tutorial on the first visit after the in-round tutorial. Money is reset to 80 at
// every show, and the store saved. After the player's store was restored from its backup or reset, a
// notice says so until it is tapped or a round is played.

#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/core/fwd.h"
#include "engine/core/reflection.h"
#include "engine/render/fwd.h"
#include "engine/ui/fwd.h"
#include "engine/storage/key_value_store.h"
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

    /// What the menu tells the player about the store's recovery at open ("" for none): a restored
    /// backup, or a reset naming where the damaged file was kept.
    static std::string RecoveryNotice(const Engine::KeyValueStore::Recovery& recovery);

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
    /// Shows the recovery notice unless there is none or it was seen.
    void ShowRecoveryNotice();
    void DismissRecoveryNotice();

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
    Engine::Handle<Engine::SceneObject> _noticeGo;
    Engine::Handle<Engine::TextLabel> _noticeTxt;
    Engine::Handle<Engine::Button> _noticeBtn;

    Engine::Handle<AppManagers::MData> _data;
    Engine::Handle<AppManagers::MConfig> _config;
    Engine::Handle<AppManagers::MGame> _game;
    Engine::Handle<AppManagers::MTutorial> _tutorial;
    int _lastTab = 0;
    bool _noticeSeen = false;  ///< tapped, or a round was played since the menu first showed it
};

}  // namespace Oskerra::Quorrin::UI
