#pragma once
// The round-end window: the win or the lose design with the number of the level just played, and
// the round's summary (waves survived, kills, money and gems earned, time survived, the level's best
// wave), whose rows fade in one after another; its continue button runs the open-main-menu operation.

#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/core/fwd.h"
#include "engine/core/reflection.h"
#include "engine/ui/fwd.h"
#include "framework/ui/ui_window.h"

#include "game/config/fwd.h"
#include "game/gameplay/fwd.h"

namespace Oskerra::Quorrin::AppManagers {
struct RoundSummary;
}  // namespace Oskerra::Quorrin::AppManagers

namespace Oskerra::Quorrin::UI {

class UIWRoundEnd : public Trevalo::Core::UI::UIWindow {
    ENGINE_REFLECTED(UIWRoundEnd)
public:
    using UIWindow::Open;
    /// Stores the result and opens the window through the UI manager.
    Engine::Task<> Open(bool victory);
    /// The result being shown.
    bool Victory() const { return _victory; }
    /// Runs the open-main-menu operation.
    Engine::Task<> OnContinueButtonClick();
    /// Fills the summary rows from a round.
    void ShowSummary(const AppManagers::RoundSummary& summary);
    /// Seconds as "m:ss" (negative as 0:00).
    static std::string FormatTime(float seconds);

    /// Seconds of real time each summary row takes to fade in, and between two rows starting.
    static constexpr float kRowFade = 0.25f;
    static constexpr float kRowStagger = 0.15f;

protected:
    Engine::Task<> OnCreation() override;
    void OnShowBegin() override;
    void OnShowEnd() override;
    Engine::Task<> ShowAnimation() override { co_return; }
    Engine::Task<> HideAnimation() override { co_return; }

private:
    Engine::Handle<Engine::SceneObject> _winVariant;
    Engine::Handle<Engine::SceneObject> _loseVariant;
    Engine::Handle<Engine::TextLabel> _winLevelText;
    Engine::Handle<Engine::TextLabel> _loseLevelText;
    Engine::Handle<Engine::Button> _continueButton;
    Engine::Handle<Engine::TextLabel> _wavesText;
    Engine::Handle<Engine::TextLabel> _killsText;
    Engine::Handle<Engine::TextLabel> _moneyText;
    Engine::Handle<Engine::TextLabel> _gemsText;
    Engine::Handle<Engine::TextLabel> _timeText;
    Engine::Handle<Engine::TextLabel> _bestWaveText;
    /// The rows in the order they fade in.
    std::vector<Engine::Handle<Engine::CanvasGroup>> _summaryRows;
    Engine::Handle<AppManagers::MData> _data;
    Engine::Handle<AppManagers::MGame> _game;
    bool _victory = false;
    Engine::SubscriptionBag _continueBinding;
};

}  // namespace Oskerra::Quorrin::UI
