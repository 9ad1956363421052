#pragma once
// A burst of small reward images: they appear around a point, grow one after another, bob up and fly
// into a target while shrinking and fading. OnMoveAnimationStarted fires when the flight phase
// starts and OnComplete when the whole flight is over (both cancelled when the animator is disabled).
// Images are pooled: the pool only grows, and a reused image keeps the look it was made with.

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/fwd.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/reactive/signal.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/tween/easing.h"
#include "engine/ui/fwd.h"
#include "framework/managers/mb_with_log.h"

namespace Oskerra::Quorrin::AppManagers { class MCamera; }

namespace Oskerra::Quorrin {

class UIRewardFX;

class UIRewardAnimator : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(UIRewardAnimator)
public:
    /// Canvas-point flight of `lRewardNumber` (default rewardNumber) money-look images around
    /// `originOffset` (default (0, 0)) to `target`.
    void SpawnReward(std::optional<int> lRewardNumber = std::nullopt, std::optional<Engine::Vec2> originOffset = std::nullopt);
    /// World-position flight from the screen point of `spawnPosition` to `lTarget` (+ targetOffset),
    /// in the money look when `isMoney`. Returns the total flight time in seconds.
    float SpawnReward(int lRewardNumber, const Engine::Vec3& spawnPosition, Engine::Transform* lTarget, bool isMoney);
    /// Shrinks, fades and moves an image to `localTarget` (rewardParent's space); deactivates it there.
    void MoveRewardToTarget(UIRewardFX& image, const Engine::Vec3& localTarget);
    /// Invokes OnTargetHit, stops the image's tweens and returns it to the pool.
    void DeactivateFX(UIRewardFX& image);

    /// Seconds from the start of a flight to OnComplete.
    float TotalTime() const { return scaleTime + spawnTime + floatTime + moveToTargetTime; }
    Engine::Transform* Target() const;
    const std::vector<Engine::Handle<UIRewardFX>>& Pool() const { return pool; }

    /// Called once per arriving image; starts with one empty callback.
    std::vector<std::function<void()>> OnTargetHit{std::function<void()>([] {})};
    Engine::Signal<> OnComplete;
    Engine::Signal<> OnMoveAnimationStarted;

    bool _ignoreTimeScale = false;
    int rewardNumber = 0;
    Engine::Handle<Engine::RectTransform> rewardPrefab;
    Engine::Handle<Engine::RectTransform> secondRewardPrefab;
    Engine::Handle<Engine::RectTransform> rewardParent;
    Engine::Handle<Engine::RectTransform> target;
    float spawnRadius = 0.5f;
    float spawnTime = 1.0f;
    float startScale = 1.8f;
    float scaleStep = 0.1f;
    float scaleTime = 0.3f;
    Engine::Vec2 spawnOffset;  // declared; not read
    float floatDistance = 0.2f;
    float floatTime = 0.3f;
    float moveToTargetTime = 0.8f;
    float fadeOutTime = 0.1f;
    float finalScale = 0.5f;
    Engine::Vec3 targetOffset;
    Engine::Ease scaleEasing = Engine::Ease::Linear;

protected:
    void WhenCreated() override;
    void WhenDisabled() override;

private:
    void StartTimers();
    std::vector<UIRewardFX*> TakeImages(int n, bool isMoney);
    void Launch(std::vector<UIRewardFX*> images, Engine::Vec2 basePoint, bool bobWorldY, std::function<Engine::Vec3()> localTarget);

    Engine::SubscriptionBag _lifetimeDisposables;
    std::vector<Engine::Handle<UIRewardFX>> pool;
    Engine::Handle<AppManagers::MCamera> _cam;
    Engine::Handle<Engine::Canvas> _canvas;
    Engine::Handle<Engine::RectTransform> _canvasRectT;
};

}  // namespace Oskerra::Quorrin
