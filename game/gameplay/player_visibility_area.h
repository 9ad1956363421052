#pragma once
// The tower's visibility radius: bots farther than this (plus the configured allowance) are not
// seen. A marker on the ground is scaled to show it.

#include "engine/core/transform.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/subscription_bag.h"
#include "framework/managers/mb_with_log.h"

namespace Oskerra::Quorrin::Core {

class PlayerVisibilityArea : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(PlayerVisibilityArea)
public:
    /// Radius added per level, metres.
    static constexpr float UpgradeStep = 0.1f;

    /// Radius level; nothing in the game raises it, so the radius stays at its base value.
    Engine::ReactiveValue<int> Level{0};
    /// The visibility radius in metres: base value + Level x UpgradeStep (set when Level changes).
    float CurrentValue() const { return _currentValue; }
    /// The marker scaled to (radius, 1, radius); may be unset.
    Engine::Transform* AreaT() const { return _areaT.Get(); }

protected:
    /// Follows Level from creation on: the radius at once, the marker by a 0.1 s scale tween.
    void WhenCreated() override;
    void WhenDisabled() override;

private:
    Engine::Handle<Engine::Transform> _areaT;
    float _baseValue = 5;
    float _currentValue = 5;
    Engine::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Oskerra::Quorrin::Core
