#pragma once
// A money or gem pack on the battlefield, taken from the object pool by MWorld.SpawnCurrency. It pops
// in, waits a moment (0.05 s for money, 0.5 s for gems), rises, shrinks and flies to a point above
// the arena, and only then adds its amount to the player's balance and returns to the pool. All
// times are game time.

#include "engine/core/math.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/tween/tween.h"
#include "framework/managers/mb_with_log.h"
#include "game/config/currency_type.h"

namespace Engine {
class Camera;
class RectTransform;
}  // namespace Engine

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
    /// flying to the collect point over 0.25 s; at its end Count is added to MData.Gems or MData.Money
    /// and the pack goes back to the pool. Without MData the flight still happens but pays nothing.
    void Pickup();

    /// The fixed point above the arena that packs fly to when no counter shows their balance.
    static constexpr Engine::Vec3 kCollectPoint{0, 2.5f, 0};
    /// Where a pack flies: the world point that the camera shows at the centre of `counter` (its
    /// balance on the heads-up display), as far in front of the camera as kCollectPoint is, so it
    /// lands on the counter at the size it would have there. kCollectPoint itself without a camera or
    /// a counter.
    static Engine::Vec3 CollectPoint(const Engine::Camera* camera, Engine::RectTransform* counter);
    /// The same for a screen point (pixels, origin bottom-left).
    static Engine::Vec3 CollectPointAt(const Engine::Camera& camera, Engine::Vec2 screenPoint);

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
