#pragma once
// The statistics pop-up of the main menu, read from the run history each time it shows: the best wave
// in each arena, the totals of every round played (rounds, wins, the current streak, enemies, money,
// gems, time) and the last rounds, newest first. Its close button (or backing out) hides it.

#include <string>
#include <vector>

#include "engine/async/task.h"
#include "engine/core/fwd.h"
#include "engine/core/reflection.h"
#include "engine/ui/fwd.h"
#include "framework/ui/ui_panel.h"

namespace Oskerra::Quorrin::AppManagers { struct RunHistoryData; struct RunRecord; }

namespace Oskerra::Quorrin::UI {

class UIPStatistics : public Trevalo::Core::UI::UIPopUpPanel {
    ENGINE_REFLECTED(UIPStatistics)
public:
    static constexpr float kThrottle = 0.1f;

    /// Fills every figure from `history` (what a show does with the stored one).
    void ShowHistory(const AppManagers::RunHistoryData& history);
    /// Seconds as "m:ss", or "h:mm:ss" from an hour on.
    static std::string FormatDuration(double seconds);
    /// "+3 wins", "-2 losses" and the like as the panel writes them: "3 WINS", "2 LOSSES", "-" for none.
    static std::string FormatStreak(int streak);
    /// The local date and time of a record: "Mar 12 14:05".
    static std::string FormatDate(std::int64_t secondsSinceEpoch);
    /// A game speed as the HUD writes it: "1x", "1.5x", "2x".
    static std::string FormatSpeed(float speed);

protected:
    void OnShowBegin() override;
    Engine::Task<> ShowAnimation() override { co_return; }
    Engine::Task<> HideAnimation() override { co_return; }

private:
    void FillRow(Engine::SceneObject& row, const AppManagers::RunRecord& round);

    Engine::Handle<Engine::Button> _closeBtn;
    /// The value label of each arena's best wave, by the arena's position in the level list.
    std::vector<Engine::Handle<Engine::TextLabel>> _arenaBestTexts;
    Engine::Handle<Engine::TextLabel> _roundsText;
    Engine::Handle<Engine::TextLabel> _winsText;
    Engine::Handle<Engine::TextLabel> _streakText;
    Engine::Handle<Engine::TextLabel> _killsText;
    Engine::Handle<Engine::TextLabel> _moneyText;
    Engine::Handle<Engine::TextLabel> _gemsText;
    Engine::Handle<Engine::TextLabel> _timeText;
    /// Rows of the last rounds, top first; each has the labels Date, Level, Result, Wave, Time, Speed.
    std::vector<Engine::Handle<Engine::SceneObject>> _recentRows;
    /// Shown instead of the rows before the first round.
    Engine::Handle<Engine::SceneObject> _noRoundsGo;
};

}  // namespace Oskerra::Quorrin::UI
