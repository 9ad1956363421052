/*
 * Ties one upgrade row to a stat level and to the balance that pays for it. Enabling the element
 * subscribes to both: a level change picks the table rows, rewrites the texts and stores the
 * price, while a balance change only compares against that stored price. A click pays and raises
 * the level, so the row refreshes through the same level subscription and not from the click code.
 * The menu and the round have separate bindings that share the row, price and text helpers, and
 * their subscriptions sit in one bag that is emptied on disable.
 */
#include "game/screens/ui_player_stat_element.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "framework/managers/managers.h"
#include "framework/utilities/ui_extensions/button_stream_extension.h"
#include "framework/utilities/saturating.h"
#include "game/config/core_config.h"
#include "game/config/mconfig.h"
#include "game/config/mdata.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mworld.h"

namespace Oskerra::Quorrin::UI {

using Trevalo::Core::Extensions::ButtonStreamExtension;
using Trevalo::Core::ManagersCore::Managers;
using Trevalo::Utilities::SaturatingAdd;
using Trevalo::Utilities::SaturatingSub;

namespace {

// Being noreturn, it can close the value-returning switches below without a dummy return.
[[noreturn]] void BadStat() { throw Engine::ArgumentOutOfRangeError("_playerStat", "Not one of Damage, FireRate, Hp, RegenHp."); }
}  // namespace

ENGINE_ENUM(UIPlayerStatEnum) {
    Engine::ReflectEnum<UIPlayerStatEnum>({{"Damage", UIPlayerStatEnum::Damage},
                                           {"FireRate", UIPlayerStatEnum::FireRate},
                                           {"Hp", UIPlayerStatEnum::Hp},
                                           {"RegenHp", UIPlayerStatEnum::RegenHp}},
                                          "Oskerra.Quorrin.UI.UIPlayerStatEnum");
}

ENGINE_REFLECT(UIPlayerStatElement, "Oskerra.Quorrin.UI.UIPlayerStatElement") {
    r.Field("_playerStat", &UIPlayerStatElement::_playerStat)
        .Field("_isMainMenuElement", &UIPlayerStatElement::_isMainMenuElement)
        .Field("_itemValueTxt", &UIPlayerStatElement::_itemValueTxt)
        .Field("_itemCostTxt", &UIPlayerStatElement::_itemCostTxt)
        .Field("_itemUpgradeBtn", &UIPlayerStatElement::_itemUpgradeBtn)
        .Field("_itemCurrentTxt", &UIPlayerStatElement::_itemCurrentTxt)
        .Field("_cantAffordGo", &UIPlayerStatElement::_cantAffordGo)
        .Field("_affordableCostColor", &UIPlayerStatElement::_affordableCostColor)
        .Field("_unaffordableCostColor", &UIPlayerStatElement::_unaffordableCostColor);
}

Engine::Button* UIPlayerStatElement::UpgradeBtn() const { return _itemUpgradeBtn.Get(); }

// Clamps at both ends: with 5 rows, index 7 gives row 4 and index -1 gives row 0. A level past the
// table therefore keeps showing the last row's value and price.
const Configs::PlayerBalanceItem& UIPlayerStatElement::ClampedRow(const std::vector<Configs::PlayerBalanceItem>& rows, int index) {
    // Must come before the clamp: with no rows the upper bound would be -1, and std::clamp is
    // undefined when the low bound exceeds the high one.
    if (rows.empty()) throw Engine::IndexOutOfRangeError("The player balance table has no rows.");
    const int last = static_cast<int>(rows.size()) - 1;
    return rows[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

// The switch has no default, so a value outside the four enumerators, such as a cast integer,
// falls through to BadStat.
int UIPlayerStatElement::PriceOf(UIPlayerStatEnum stat, const Configs::PlayerBalanceItem& row) {
    switch (stat) {
        case UIPlayerStatEnum::Damage: return row.DamagePrice;
        case UIPlayerStatEnum::FireRate: return row.FireRatePrice;
        case UIPlayerStatEnum::Hp: return row.HpPrice;
        case UIPlayerStatEnum::RegenHp: return row.RegenHpPrice;
    }
    BadStat();
}

// The menu passes no second row and gets the next row's own number. The round passes the saved
// row: a saved Damage of 10 and a next in-round row of 3 give "13".
std::string UIPlayerStatElement::ValueText(UIPlayerStatEnum stat, const Configs::PlayerBalanceItem& next, const Configs::PlayerBalanceItem* current) {
    auto plus = [current](float Configs::PlayerBalanceItem::*column, const Configs::PlayerBalanceItem& n) {
        return current ? current->*column + n.*column : n.*column;
    };
    switch (stat) {
        case UIPlayerStatEnum::Damage: return fmt::format("{}", plus(&Configs::PlayerBalanceItem::Damage, next));
        case UIPlayerStatEnum::FireRate: return fmt::format("{}", plus(&Configs::PlayerBalanceItem::FireRate, next));
        case UIPlayerStatEnum::Hp: {
            // Each part loses its fraction before the sum: 10.6 and 2.6 give 12, where truncating
            // the sum would give 13. CurrentText does the same, so the two labels stay comparable.
            const int hp = static_cast<int>(next.Hp) + (current ? static_cast<int>(current->Hp) : 0);
            return fmt::format("{}", hp);
        }
        case UIPlayerStatEnum::RegenHp: return fmt::format("{} h/sec", plus(&Configs::PlayerBalanceItem::RegenHp, next));
    }
    BadStat();
}

std::string UIPlayerStatElement::CurrentText(UIPlayerStatEnum stat, const Configs::PlayerBalanceItem& current, const Configs::PlayerBalanceItem* saved) {
    auto plus = [saved](float Configs::PlayerBalanceItem::*column, const Configs::PlayerBalanceItem& c) {
        return saved ? saved->*column + c.*column : c.*column;
    };
    switch (stat) {
        case UIPlayerStatEnum::Damage: return fmt::format("{} \u2192", plus(&Configs::PlayerBalanceItem::Damage, current));
        case UIPlayerStatEnum::FireRate: return fmt::format("{} \u2192", plus(&Configs::PlayerBalanceItem::FireRate, current));
        case UIPlayerStatEnum::Hp: return fmt::format("{} \u2192", static_cast<int>(current.Hp) + (saved ? static_cast<int>(saved->Hp) : 0));
        case UIPlayerStatEnum::RegenHp: return fmt::format("{} \u2192", plus(&Configs::PlayerBalanceItem::RegenHp, current));
    }
    BadStat();
}

// Fills only the handles that are still empty, so repeated calls keep what was already found.
void UIPlayerStatElement::ResolveManagers() {
    if (!_data) _data = Managers::Resolve<AppManagers::MData>();
    if (!_config) _config = Managers::Resolve<AppManagers::MConfig>();
    if (!_world) _world = Managers::Resolve<AppManagers::MWorld>();
}

void UIPlayerStatElement::WhenCreated() { ResolveManagers(); }

void UIPlayerStatElement::WhenEnabled() {
    // An element made before the managers registered resolves them at its first show instead.
    ResolveManagers();
    // The bindings use both managers without further checks. After this return nothing is
    // subscribed, and the next enable tries again.
    if (!_data || !_config) {
        LogError("MData and MConfig must be registered before the element is shown.");
        return;
    }
    if (_isMainMenuElement) {
        BindMenu();
        return;
    }
    // Checked only for the round variant; the menu uses the world just for its effect and tests it
    // there.
    if (!_world) {
        LogError("MWorld must be registered before the element is shown.");
        return;
    }
    // The row can be enabled before a level exists: binding waits for a non-empty handle, which
    // BindRound's dereference needs.
    _world->CurrentLevel.FirstWhere([](const Engine::Handle<Core::LevelData>& l) { return static_cast<bool>(l); })
        .Subscribe([this](const Engine::Handle<Core::LevelData>& l) { BindRound(*l); })
        .AddTo(_lifetimeDisposables);
}

// Each enable binds again, so old subscriptions must go first; two live click handlers would
// charge twice for one click.
void UIPlayerStatElement::WhenDisabled() { _lifetimeDisposables.Clear(); }

// Returns the counter itself, so callers can subscribe to it, read it and raise it through one
// lookup. _data must already be resolved.
Engine::ReactiveValue<int>& UIPlayerStatElement::SavedLevel() const {
    switch (_playerStat) {
        case UIPlayerStatEnum::Damage: return _data->PlayerLvlDmg;
        case UIPlayerStatEnum::FireRate: return _data->PlayerLvlFireRate;
        case UIPlayerStatEnum::Hp: return _data->PlayerLvlHp;
        case UIPlayerStatEnum::RegenHp: return _data->PlayerLvlRegenHp;
    }
    BadStat();
}

Engine::ReactiveValue<int>& UIPlayerStatElement::RoundLevel(Core::LevelData& level, UIPlayerStatEnum stat) {
    switch (stat) {
        case UIPlayerStatEnum::Damage: return level.PlayerLvlDmg;
        case UIPlayerStatEnum::FireRate: return level.PlayerLvlFireRate;
        case UIPlayerStatEnum::Hp: return level.PlayerLvlHp;
        case UIPlayerStatEnum::RegenHp: return level.PlayerLvlRegenHp;
    }
    BadStat();
}

void UIPlayerStatElement::SetTexts(const std::string& value, int price) {
    if (_itemValueTxt) _itemValueTxt->SetText(value);
    if (_itemCostTxt) _itemCostTxt->SetText(fmt::format("{}", price));
}

// Stores the price before judging it, because later balance changes and the purchase itself read
// _currentPrice. A balance equal to the price is enough.
void UIPlayerStatElement::SetPrice(int price, int balance) {
    _currentPrice = price;
    SetAffordable(balance >= _currentPrice);
}

void UIPlayerStatElement::SetAffordable(bool affordable) {
    if (_itemUpgradeBtn) _itemUpgradeBtn->SetInteractable(affordable);
    if (_itemCostTxt) _itemCostTxt->SetColor(affordable ? _affordableCostColor : _unaffordableCostColor);
    if (Engine::SceneObject* cover = _cantAffordGo.Get()) cover->SetActive(!affordable);
}

// The level is subscribed before the gems, since the gems handler compares with the _currentPrice
// that the level handler writes.
void UIPlayerStatElement::BindMenu() {
    Engine::ReactiveValue<int>& level = SavedLevel();
    level.Subscribe([this](int l) {
        // Level 2 takes its value and price from row 3, while the "now" label below uses row 2.
        // The saturating add matters at the top of int: a wrapped negative index would be clamped
        // to row 0.
        const auto& row = ClampedRow(_config->PlayerBalanceMenu()->Items, SaturatingAdd(l, 1));
        const int price = PriceOf(_playerStat, row);
        SetTexts(ValueText(_playerStat, row), price);
        if (_itemCurrentTxt) _itemCurrentTxt->SetText(CurrentText(_playerStat, ClampedRow(_config->PlayerBalanceMenu()->Items, l)));
        SetPrice(price, _data->Gems.Value());
    }).AddTo(_lifetimeDisposables);
    _data->Gems.Subscribe([this](int gems) { SetAffordable(gems >= _currentPrice); }).AddTo(_lifetimeDisposables);
    if (!_itemUpgradeBtn) return;
    ButtonStreamExtension::OnThrottledClickAsObservable(_itemUpgradeBtn.Get(), kMenuThrottle)
        .Subscribe([this, &level] {
            // Pay before raising the level: the level handler replaces _currentPrice with the
            // following row's price and reads the gems left, so the reverse order could charge the
            // wrong price.
            _data->Gems = SaturatingSub(_data->Gems.Value(), _currentPrice);
            level = SaturatingAdd(level.Value(), 1);
            // A purchase is progress the player paid for: it survives a crash from here.
            _data->SaveData();
            // The effect is optional and comes last; a missing prefab or idle view leaves the
            // saved purchase intact.
            const auto* fx = _config->Core() ? _config->Core()->upgradedFxMenuPrefab.Get() : nullptr;
            Engine::Transform* idle = _world ? _world->PlayerIdleViewT() : nullptr;
            if (fx && idle) _world->SpawnFx(fx, idle->Position(), true);
        })
        .AddTo(_lifetimeDisposables);
}

// Works like BindMenu with two tables: the running level indexes the in-round table, and the saved
// level picks the menu row added to it.
void UIPlayerStatElement::BindRound(Core::LevelData& levelData) {
    // The click handler holds this handle instead of the counter's reference, because the level
    // object may be gone by the time of a click.
    Engine::Handle<Core::LevelData> levelHandle = &levelData;
    Engine::ReactiveValue<int>& level = RoundLevel(levelData, _playerStat);
    level.Subscribe([this](int l) {
        const auto& next = ClampedRow(_config->PlayerBalance()->Items, SaturatingAdd(l, 1));
        // With a saved row of 10 and in-round rows 0 and 2, level 0 shows "10 →" and then "12".
        // The saved level is read on each in-round change but not subscribed to here.
        const auto& current = ClampedRow(_config->PlayerBalanceMenu()->Items, SavedLevel().Value());
        const int price = PriceOf(_playerStat, next);
        SetTexts(ValueText(_playerStat, next, &current), price);
        // What the tower has now: the saved row plus the in-round row reached (as the tower adds them).
        if (_itemCurrentTxt) _itemCurrentTxt->SetText(CurrentText(_playerStat, ClampedRow(_config->PlayerBalance()->Items, l), &current));
        SetPrice(price, _data->Money.Value());
    }).AddTo(_lifetimeDisposables);
    _data->Money.Subscribe([this](int money) { SetAffordable(money >= _currentPrice); }).AddTo(_lifetimeDisposables);
    if (!_itemUpgradeBtn) return;
    ButtonStreamExtension::OnThrottledClickAsObservable(_itemUpgradeBtn.Get(), kRoundThrottle)
        .Subscribe([this, levelHandle] {
            // Leaves before any money is taken when the level no longer exists.
            if (!levelHandle) return;
            // Same order as in the menu: the price is taken before the raised level can replace
            // it.
            _data->Money = SaturatingSub(_data->Money.Value(), _currentPrice);
            Engine::ReactiveValue<int>& l = RoundLevel(*levelHandle, _playerStat);
            l = SaturatingAdd(l.Value(), 1);
            _data->SaveData();
            Components::CPlayer* player = levelHandle->Player();
            const auto* fx = _config->Core() ? _config->Core()->upgradedFxPrefab.Get() : nullptr;
            if (fx && player) _world->SpawnFx(fx, player->GetTransform().Position(), true);
            // An Hp purchase also heals fully: CurrentHp takes MaxHp as it reads after the level
            // was raised, so 40 of 120 becomes 120. Other stats leave health alone.
            if (_playerStat == UIPlayerStatEnum::Hp && player && player->Health()) {
                Components::CHealth* health = player->Health();
                health->CurrentHp = health->MaxHp.Value();
                Log("HP Upgraded.");
            }
        })
        .AddTo(_lifetimeDisposables);
}

}  // namespace Oskerra::Quorrin::UI
