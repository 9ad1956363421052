#pragma once
// The balance editor: three tabs (the wave table, the menu tower table, the in-round tower table),
// one shown at a time, with a close button. Shown from the developer button panel.

#include "engine/core/reflection.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/managers/mb_with_log.h"

namespace Engine { class Button; }

namespace Oskerra::Quorrin::UI {

class UIDevBalanceTab;
class UIDevBalancePlayerTab;

enum class UIDevBalanceTabEnum { Enemy = 0, PlayerMenu = 1, Player = 2 };
ENGINE_REFLECTED_ENUM(UIDevBalanceTabEnum)

class UIDevBalancePanel : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UIDevBalancePanel)
public:
    /// Activates the panel and selects the wave tab.
    void Show();
    /// Deactivates the panel.
    void Hide();
    /// Tints the chosen tab's button green and the others white, shows only that tab and opens it
    /// at its first row. A value outside the enumeration throws ArgumentOutOfRangeError.
    void SetTab(UIDevBalanceTabEnum type);
    UIDevBalanceTabEnum TabType() const { return _tabType; }

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    Engine::Handle<Engine::Button> _closeBtn;
    Engine::Handle<Engine::Button> _enemyBalanceBtn;
    Engine::Handle<Engine::Button> _playerMenuBalanceBtn;
    Engine::Handle<Engine::Button> _playerBalanceBtn;
    Engine::Handle<UIDevBalanceTab> _enemyTab;
    Engine::Handle<UIDevBalancePlayerTab> _playerMenuTab;
    Engine::Handle<UIDevBalancePlayerTab> _playerTab;
    UIDevBalanceTabEnum _tabType = UIDevBalanceTabEnum::Enemy;
    Engine::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Oskerra::Quorrin::UI
