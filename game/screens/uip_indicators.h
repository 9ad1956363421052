#pragma once
// The two indicator panels that accompany windows: the 1-based level number and the money.

#include "engine/core/reflection.h"
#include "framework/ui/ui_panel.h"

namespace Engine { class TextLabel; }

namespace Oskerra::Quorrin::UI {

/// "Level {0}" with the zero-based MData.Level + 1.
class UIPLevelIndicator : public Trevalo::Core::UI::UIWindowDependentPanel {
    ENGINE_REFLECTED(UIPLevelIndicator)
protected:
    void OnShowBegin() override;
    Engine::Task<> ShowAnimation() override { co_return; }
    Engine::Task<> HideAnimation() override { co_return; }

private:
    Engine::Handle<Engine::TextLabel> _currentLevelText;
};

/// MData.Money as "{0}".
class UIPMoneyIndicator : public Trevalo::Core::UI::UIWindowDependentPanel {
    ENGINE_REFLECTED(UIPMoneyIndicator)
protected:
    void OnShowBegin() override;
    Engine::Task<> ShowAnimation() override { co_return; }
    Engine::Task<> HideAnimation() override { co_return; }

private:
    Engine::Handle<Engine::TextLabel> _currentMoneyText;
};

}  // namespace Oskerra::Quorrin::UI
