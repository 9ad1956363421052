#pragma once
// A money or gem pack on the battlefield, taken from the object pool by MWorld.SpawnCurrency. It pops
// in, waits a moment (0.05 s for money, 0.5 s for gems), rises, shrinks and flies to a point above
// the arena, and only then adds its amount to the player's balance and returns to the pool. All
// times are game time.

#include "engine/reactive/subscription_bag.h"
#include "engine/tween/tween.h"
#include "framework/managers/mb_with_log.h"
#include "game/config/currency_type.h"

namespace Oskerra::Quorrin::Core {

class CurrencyPack : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(CurrencyPack)
public:
    /// Which balance the pack pays into (set on the template).
    CurrencyType Type() const { return type; }
    /// Amount carried; set by the spawner after each spawn, 0 once the pack is back in the pool.
    int Count() const { return _count; }
    void SetCount(int count) { _count = count; }

    /// The delivery flight: up to height 2.5 over 0.25 s; from 0.25 s, shrinking to half size and
    /// flying to (0, 2.5, 0) over 0.25 s; at its end Count is added to MData.Gems or MData.Money and
    /// the pack goes back to the pool. Without MData the flight still happens but pays nothing.
    void Pickup();

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    CurrencyType type = CurrencyType::Money;
    int _count = 0;
    Engine::Tween _scaleTween;
    Engine::Tween _moveTween;
    Engine::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Oskerra::Quorrin::Core
