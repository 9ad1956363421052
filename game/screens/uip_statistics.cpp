/*
 * Shows the stored run history as text. When a show begins, the history is loaded afresh and
 * ShowHistory writes it into the labels, using the static formatters for times, streaks, dates and
 * speeds; the close button and a back press are then bound for the length of the show. The list of
 * rounds is stored oldest first and drawn newest first, one per prepared row, so the number of
 * rows limits how many appear.
 */
#include "game/screens/uip_statistics.h"

#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "framework/utilities/ui_extensions/button_stream_extension.h"
#include "engine/reactive/streams.h"
#include "game/config/run_history.h"
#include "game/screens/controls.h"

namespace Oskerra::Quorrin::UI {

using Trevalo::Core::Extensions::ButtonStreamExtension;

ENGINE_REFLECT(UIPStatistics, "Oskerra.Quorrin.UI.UIPStatistics") {
    r.Base<Trevalo::Core::UI::UIPopUpPanel>()
        .Field("_closeBtn", &UIPStatistics::_closeBtn)
        .Field("_arenaBestTexts", &UIPStatistics::_arenaBestTexts)
        .Field("_roundsText", &UIPStatistics::_roundsText)
        .Field("_winsText", &UIPStatistics::_winsText)
        .Field("_streakText", &UIPStatistics::_streakText)
        .Field("_killsText", &UIPStatistics::_killsText)
        .Field("_moneyText", &UIPStatistics::_moneyText)
        .Field("_gemsText", &UIPStatistics::_gemsText)
        .Field("_timeText", &UIPStatistics::_timeText)
        .Field("_recentRows", &UIPStatistics::_recentRows)
        .Field("_noRoundsGo", &UIPStatistics::_noRoundsGo);
}

namespace {

void Set(const Engine::Handle<Engine::TextLabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// Gives null when the child or its label is missing, and callers then leave that cell out.
Engine::TextLabel* LabelUnder(Engine::SceneObject& row, const char* name) {
    Engine::Transform* t = row.GetTransform().Find(name);
    return t ? t->GetSceneObject().GetComponent<Engine::TextLabel>() : nullptr;
}

}  // namespace

std::string UIPStatistics::FormatDuration(double seconds) {
    // Negative and NaN input count as 0, and fractions are dropped: 75.9 reads "1:15".
    const long total = seconds > 0 ? static_cast<long>(seconds) : 0;
    if (total < 3600) return fmt::format("{}:{:02}", total / 60, total % 60);
    // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds: "1:02:05".
    return fmt::format("{}:{:02}:{:02}", total / 3600, total / 60 % 60, total % 60);
}

// The sign tells wins from losses and the size is the length: 3 gives "3 WINS", -1 gives "1 LOSS".
std::string UIPStatistics::FormatStreak(int streak) {
    if (streak == 0) return "-";
    const int n = std::abs(streak);
    if (streak > 0) return fmt::format("{} {}", n, n == 1 ? "WIN" : "WINS");
    return fmt::format("{} {}", n, n == 1 ? "LOSS" : "LOSSES");
}

std::string UIPStatistics::FormatDate(std::int64_t secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    // localtime_r fills the caller's struct and returns null for a time it cannot convert, which
    // leaves the cell blank.
    if (!localtime_r(&t, &local)) return "";
    char text[32];
    std::strftime(text, sizeof text, "%b %d %H:%M", &local);
    return text;
}

std::string UIPStatistics::FormatSpeed(float speed) { return fmt::format("{}x", speed); }

void UIPStatistics::OnShowBegin() {
    ShowHistory(AppManagers::RunHistory::Load());
    if (_closeBtn)
        ButtonStreamExtension::OnThrottledClickAsObservable(_closeBtn.Get(), kThrottle).Subscribe([this] { Hide(true).Forget(); }).AddTo(ShowtimeDisposables());
    Engine::EveryFrame().Subscribe([this](std::int64_t) {
        if (Controls::BackPressed()) Hide(true).Forget();
    }).AddTo(ShowtimeDisposables());
}

void UIPStatistics::ShowHistory(const AppManagers::RunHistoryData& h) {
    for (std::size_t i = 0; i < _arenaBestTexts.size(); ++i) {
        const int best = h.BestWaveInArena(static_cast<int>(i));
        // A best wave of 0 or less is shown as a dash.
        Set(_arenaBestTexts[i], best > 0 ? fmt::format("{}", best) : "-");
    }
    const AppManagers::RunTotals& t = h.Totals;
    Set(_roundsText, fmt::format("{}", t.Rounds));
    Set(_winsText, fmt::format("{}", t.Wins));
    Set(_streakText, FormatStreak(h.Streak()));
    Set(_killsText, fmt::format("{}", t.Kills));
    Set(_moneyText, fmt::format("{}", t.Money));
    Set(_gemsText, fmt::format("{}", t.Gems));
    Set(_timeText, FormatDuration(t.Seconds));
    for (std::size_t i = 0; i < _recentRows.size(); ++i) {
        Engine::SceneObject* row = _recentRows[i].Get();
        if (!row) continue;
        const bool shown = i < h.Rounds.size();
        row->SetActive(shown);
        // With 5 rounds, row 0 takes index 4 and row 4 takes index 0. Row 5 has shown false; the
        // test also keeps the unsigned subtraction from wrapping.
        if (shown) FillRow(*row, h.Rounds[h.Rounds.size() - 1 - i]);
    }
    if (_noRoundsGo) _noRoundsGo->SetActive(h.Rounds.empty());
}

void UIPStatistics::FillRow(Engine::SceneObject& row, const AppManagers::RunRecord& round) {
    auto set = [&row](const char* name, const std::string& text) {
        if (Engine::TextLabel* label = LabelUnder(row, name)) label->SetText(text);
    };
    set("Date", FormatDate(round.Date));
    set("Level", fmt::format("LEVEL {}", round.Level + 1));
    set("Result", round.Won ? "WON" : "LOST");
    set("Wave", fmt::format("WAVE {}", round.WaveReached));
    set("Time", FormatDuration(round.Seconds));
    set("Speed", FormatSpeed(round.Speed));
    // The set helper above writes text alone, so the label is looked up again for its win or loss
    // colour.
    if (Engine::TextLabel* result = LabelUnder(row, "Result"))
        result->SetColor(round.Won ? Engine::Color{0.45f, 0.9f, 0.55f, 1} : Engine::Color{1.0f, 0.55f, 0.45f, 1});
}

}  // namespace Oskerra::Quorrin::UI
