/*
 * Runs a pooled currency pack from its appearance to its payout. Enabling starts the pop-in and a
 * timer, the timer calls Pickup, and the end of the flight pays the balance and despawns the pack.
 * The amount is read only at that end, so the spawner may set it after the pack is enabled;
 * disabling resets it to 0, so it must be set again for every spawn.
 */
#include "game/gameplay/currency_pack.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/reactive/streams.h"
#include "engine/tween/tweens.h"
#include "framework/managers/managers.h"
#include "framework/modules/pool/pool.h"
#include "framework/utilities/saturating.h"
#include "game/config/mdata.h"
#include "game/gameplay/mworld.h"

namespace Oskerra::Quorrin::Core {

using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(CurrencyPack, "Oskerra.Quorrin.Core.CurrencyPack") { r.Field("type", &CurrencyPack::type); }

namespace {
constexpr float kPopInSeconds = 0.25f;
constexpr float kMoneyWait = 0.05f;
constexpr float kGemsWait = 0.5f;
constexpr float kFlightStep = 0.25f;  // each stage of the delivery flight
constexpr float kFlightHeight = 2.5f;
}  // namespace

void CurrencyPack::WhenEnabled() {
    Engine::Transform& t = GetTransform();
    t.SetLocalScale(Engine::Vec3::Zero());
    _scaleTween = Engine::Tweens::ScaleLocal(&t, Engine::Vec3::One(), kPopInSeconds);
    // The bag is cleared in WhenDisabled, so a pack disabled during the wait does not start its
    // flight.
    Engine::Timer(type == CurrencyType::Gems ? kGemsWait : kMoneyWait).Subscribe([this] { Pickup(); }).AddTo(_lifetimeDisposables);
}

Engine::Vec3 CurrencyPack::CollectPointAt(const Engine::Camera& camera, Engine::Vec2 screenPoint) {
    const float depth = camera.WorldToScreenPoint(kCollectPoint).z;
    // The negated comparison also sends a NaN depth to the fallback.
    if (!(depth > camera.NearClip())) return kCollectPoint;  // behind the camera: nothing sensible to aim at
    return camera.ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth});
}

Engine::Vec3 CurrencyPack::CollectPoint(const Engine::Camera* camera, Engine::RectTransform* counter) {
    if (!camera || !counter || !counter->GetSceneObject().ActiveInHierarchy()) return kCollectPoint;
    const Engine::Rect r = counter->ScreenRect();
    return CollectPointAt(*camera, {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

void CurrencyPack::Pickup() {
    Engine::Handle<AppManagers::MData> data = Managers::Resolve<AppManagers::MData>();
    Engine::Transform& t = GetTransform();
    const Engine::Vec3 p = t.Position();
    const AppManagers::MWorld* world = Managers::Resolve<AppManagers::MWorld>();
    const Engine::Vec3 target = CollectPoint(Engine::Camera::Main(), world ? world->CurrencyTarget(type) : nullptr);
    Engine::Tweens::Move(&t, {p.x, kFlightHeight, p.z}, kFlightStep);
    // The delay keeps this clear of the pop-in, which scales the same transform. For money the
    // pop-in ends at 0.25 s, while Pickup starts at 0.05 s and the shrink at 0.30 s; the flight
    // then ends at 0.55 s.
    Engine::Tweens::ScaleLocal(&t, Engine::Vec3::One() * 0.5f, kFlightStep).SetDelay(kFlightStep);
    _moveTween = Engine::Tweens::Move(&t, target, kFlightStep).SetDelay(kFlightStep).SetEase(Engine::Ease::InCubic);
    _moveTween.OnComplete([this, data] {
        // MData is looked up again through the handle because it may have gone during the flight;
        // the pack then despawns without paying.
        if (AppManagers::MData* d = data.Get()) {
            Engine::ReactiveValue<int>& balance = type == CurrencyType::Gems ? d->Gems : d->Money;
            balance = Trevalo::Utilities::SaturatingAdd(balance.Value(), _count);
        }
        // Must follow the payment, because disabling the pack sets _count to 0.
        Trevalo::Modules::Pool::Pool::Despawn(this);
    });
}

void CurrencyPack::WhenDisabled() {
    _scaleTween.Kill();
    _lifetimeDisposables.Clear();
    GetTransform().SetLocalScale(Engine::Vec3::Zero());
    _count = 0;
}

}  // namespace Oskerra::Quorrin::Core
