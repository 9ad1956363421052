#pragma once
// One upgrade row of a tower stat. The menu variant raises the saved stat level, paid in gems, from
// the menu table; the in-round variant raises the running level's stat level, paid in money, and
// shows the saved row's value plus the next in-round row's. The button is interactable only while
// the balance covers the price: that is the only guard against buying with too little.
//
// Beside the value after the purchase, an optional label shows the tower's value now ("10 →" before
// "13"); while the balance does not cover the price the cost turns red and an optional overlay (a
// grey cover with a lock) marks the button, so affordability reads at a glance.

#include <string>

#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/managers/mb_with_log.h"
#include "game/config/fwd.h"
#include "game/config/player_balance_config.h"
#include "game/gameplay/fwd.h"
#include "game/screens/ui_player_stat_enum.h"

namespace Engine {
class Button;
class SceneObject;
class TextLabel;
template <class T> class ReactiveValue;
}  // namespace Engine

namespace Oskerra::Quorrin::Core { class LevelData; }

namespace Oskerra::Quorrin::UI {

class UIPlayerStatElement : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UIPlayerStatElement)
public:
    /// Seconds during which further clicks are dropped after one passed.
    static constexpr float kMenuThrottle = 0.5f;
    static constexpr float kRoundThrottle = 0.1f;

    /// The upgrade button (the tutorial watches it). May be null when the template sets none.
    Engine::Button* UpgradeBtn() const;
    UIPlayerStatEnum PlayerStat() const { return _playerStat; }
    bool IsMainMenuElement() const { return _isMainMenuElement; }
    /// The price of the next purchase.
    int CurrentPrice() const { return _currentPrice; }

    /// The stat's value text for a row ("{0}", "{0} h/sec" for regeneration); the in-round variant
    /// adds the current row's value (Hp: each truncated before adding). Out-of-range stat throws.
    static std::string ValueText(UIPlayerStatEnum stat, const Configs::PlayerBalanceItem& next, const Configs::PlayerBalanceItem* current = nullptr);
    /// The tower's value now, as the number of ValueText without the unit and an arrow ("10 →"):
    /// the menu variant's `current` row; in-round, the saved row plus the in-round row of the level
    /// reached (Hp: each truncated before adding). Out-of-range stat throws.
    static std::string CurrentText(UIPlayerStatEnum stat, const Configs::PlayerBalanceItem& current, const Configs::PlayerBalanceItem* saved = nullptr);
    /// The stat's price column of a row. Out-of-range stat throws ArgumentOutOfRangeError.
    static int PriceOf(UIPlayerStatEnum stat, const Configs::PlayerBalanceItem& row);
    /// Row min(index, count - 1); an empty table throws IndexOutOfRangeError.
    static const Configs::PlayerBalanceItem& ClampedRow(const std::vector<Configs::PlayerBalanceItem>& rows, int index);

protected:
    void WhenCreated() override;
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    void ResolveManagers();
    Engine::ReactiveValue<int>& SavedLevel() const;
    static Engine::ReactiveValue<int>& RoundLevel(Core::LevelData& level, UIPlayerStatEnum stat);
    void BindMenu();
    void BindRound(Core::LevelData& level);
    void SetPrice(int price, int balance);
    void SetAffordable(bool affordable);
    void SetTexts(const std::string& value, int price);

    UIPlayerStatEnum _playerStat = UIPlayerStatEnum::Damage;
    bool _isMainMenuElement = true;
    Engine::Handle<Engine::TextLabel> _itemValueTxt;
    Engine::Handle<Engine::TextLabel> _itemCostTxt;
    Engine::Handle<Engine::Button> _itemUpgradeBtn;
    Engine::Handle<Engine::TextLabel> _itemCurrentTxt;
    Engine::Handle<Engine::SceneObject> _cantAffordGo;
    Engine::Color _affordableCostColor = Engine::Color::White();
    Engine::Color _unaffordableCostColor{1.0f, 0.42f, 0.38f, 1};

    Engine::Handle<AppManagers::MData> _data;
    Engine::Handle<AppManagers::MConfig> _config;
    Engine::Handle<AppManagers::MWorld> _world;
    int _currentPrice = 0;
    Engine::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Oskerra::Quorrin::UI
