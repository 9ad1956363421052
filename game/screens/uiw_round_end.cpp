/*
 * Takes the window from creation through to the staggered fade of its summary. The stored result
 * decides the design and the level number when showing begins, at which point the figures are
 * written and the rows are made transparent. Once showing ends, a delayed tween raises each bound
 * row to full alpha. Both managers are fetched on creation, and the show step tests them before
 * reading, so a missing one only leaves its texts unfilled.
 */
#include "game/screens/uiw_round_end.h"

#include <string>

#include <fmt/format.h>

#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "framework/managers/managers.h"
#include "game/config/installed.h"
#include "game/config/mdata.h"
#include "game/gameplay/mgame.h"
#include "game/gameplay/round_summary.h"
#include "game/screens/application_operations.h"

namespace Oskerra::Quorrin::UI {

ENGINE_REFLECT(UIWRoundEnd, "Oskerra.Quorrin.UI.UIWRoundEnd") {
    // The manager handles, the result flag and the click binding are left out of this list because
    // the code below fills them in at run time.
    r.Base<Trevalo::Core::UI::UIWindow>()
        .Field("_winVariant", &UIWRoundEnd::_winVariant)
        .Field("_loseVariant", &UIWRoundEnd::_loseVariant)
        .Field("_winLevelText", &UIWRoundEnd::_winLevelText)
        .Field("_loseLevelText", &UIWRoundEnd::_loseLevelText)
        .Field("_continueButton", &UIWRoundEnd::_continueButton)
        .Field("_wavesText", &UIWRoundEnd::_wavesText)
        .Field("_killsText", &UIWRoundEnd::_killsText)
        .Field("_moneyText", &UIWRoundEnd::_moneyText)
        .Field("_gemsText", &UIWRoundEnd::_gemsText)
        .Field("_timeText", &UIWRoundEnd::_timeText)
        .Field("_bestWaveText", &UIWRoundEnd::_bestWaveText)
        .Field("_summaryRows", &UIWRoundEnd::_summaryRows);
}

std::string UIWRoundEnd::FormatTime(float seconds) {
    // The cast drops the fraction, so 125.7 becomes 125 and prints as "2:05". Minutes are not
    // folded into hours: 3600 gives "60:00". NaN fails the comparison and gives zero too.
    const int total = seconds > 0 ? static_cast<int>(seconds) : 0;
    return fmt::format("{}:{:02}", total / 60, total % 60);
}

void UIWRoundEnd::ShowSummary(const AppManagers::RoundSummary& s) {
    // A label that is not bound is skipped, so one missing figure does not stop the others.
    auto set = [](const Engine::Handle<Engine::TextLabel>& label, std::string text) {
        if (label) label->SetText(std::move(text));
    };
    set(_wavesText, fmt::format("{}", s.wavesSurvived));
    set(_killsText, fmt::format("{}", s.kills));
    set(_moneyText, fmt::format("+{}", s.moneyEarned));
    set(_gemsText, fmt::format("+{}", s.gemsEarned));
    set(_timeText, FormatTime(s.timeSurvived));
    set(_bestWaveText, s.newBest ? fmt::format("{}  NEW!", s.bestWave) : fmt::format("{}", s.bestWave));
}

Engine::Task<> UIWRoundEnd::Open(bool victory) {
    // Stored before the await, since OnShowBegin picks the design and the level number from it
    // while the window opens.
    _victory = victory;
    co_await Open();
}

Engine::Task<> UIWRoundEnd::OnContinueButtonClick() {
    co_await Installed<ApplicationOperations>::Get().OpenMainMenu();
}

Engine::Task<> UIWRoundEnd::OnCreation() {
    _data = co_await Trevalo::Core::ManagersCore::Managers::ResolveAsync<AppManagers::MData>();
    _game = co_await Trevalo::Core::ManagersCore::Managers::ResolveAsync<AppManagers::MGame>();
    // The continue action is wired once for the window's lifetime (content has no event bindings).
    if (_continueButton) _continueBinding.Add(_continueButton->OnClick().Subscribe([this] { OnContinueButtonClick().Forget(); }));
}

void UIWRoundEnd::OnShowBegin() {
    // A legacy view transition among the children would play its show here; the round-end template
    // carries none.
    if (_winVariant) _winVariant->SetActive(_victory);
    if (_loseVariant) _loseVariant->SetActive(!_victory);
    if (!_data) return;
    // In 64 bits: the level index of a lost round may be INT_MAX.
    const std::string text = fmt::format("LEVEL {}", static_cast<long long>(_data->Level.Value()) + (_victory ? 0 : 1));
    // With a stored level of 4, a win writes "LEVEL 4" and a loss "LEVEL 5". Both labels get the
    // same text, as only the active variant is seen.
    if (_winLevelText) _winLevelText->SetText(text);
    if (_loseLevelText) _loseLevelText->SetText(text);
    if (_game && _game->LastRoundSummary()) ShowSummary(*_game->LastRoundSummary());
    // The rows start transparent so that the tweens of OnShowEnd have something to raise.
    for (auto& row : _summaryRows)
        if (row) row->SetAlpha(0);
}

void UIWRoundEnd::OnShowEnd() {
    // Real time: the round may have ended at double speed, or with the game clock frozen.
    float delay = 0;
    // Rows start at 0, 0.15 and 0.30 seconds and so on, each fading for 0.25, so neighbours
    // overlap by 0.10. An empty handle is passed over without adding to the delay, which leaves no
    // gap in the sequence.
    for (auto& row : _summaryRows) {
        Engine::CanvasGroup* group = row.Get();
        if (!group) continue;
        // The callbacks keep a handle and test it at each call, so one that has become empty
        // during the delay or the fade reads as 0 and writes nothing.
        Engine::Handle<Engine::CanvasGroup> g = group;
        Engine::Tweens::To<float>(group, [g] { return g ? g->Alpha() : 0.0f; }, [g](const float& a) { if (g) g->SetAlpha(a); }, 1.0f, kRowFade)
            .SetDelay(delay)
            .SetEase(Engine::Ease::OutQuad)
            .SetRealtime();
        delay += kRowStagger;
    }
}

}  // namespace Oskerra::Quorrin::UI
