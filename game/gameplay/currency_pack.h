#pragma once
// A money or gem pack on the battlefield, taken from the object pool by MWorld.SpawnCurrency. It
// carries an amount for one balance; returning it to the pool empties it.

#include "engine/reactive/subscription_bag.h"
#include "framework/managers/mb_with_log.h"
#include "game/gameplay/currency_type.h"

namespace Oskerra::Quorrin::Core {

class CurrencyPack : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(CurrencyPack)
public:
    /// Which balance the pack pays into (set on the template).
    CurrencyType Type() const { return type; }
    /// Amount carried; set by the spawner after each spawn, 0 once the pack is back in the pool.
    int Count() const { return _count; }
    void SetCount(int count) { _count = count; }

protected:
    void WhenDisabled() override;

private:
    CurrencyType type = CurrencyType::Money;
    int _count = 0;
    Engine::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Oskerra::Quorrin::Core
