/*
 * Flies pooled images to a target through chained tweens: grow, bob, then move. Both SpawnReward
 * overloads start the timers, take idle images and give Launch a function that yields the
 * destination in rewardParent's space. Launch leads each image on to MoveRewardToTarget, whose end
 * calls DeactivateFX and frees the image for reuse. The two signals come from separate timers and
 * not from the tweens, so a change to a phase's length must stay in step with TotalTime.
 */
#include "game/screens/ui_reward_animator.h"

#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/reactive/streams.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/managers/managers.h"
#include "game/presentation/mcamera.h"
#include "game/screens/ui_reward_fx.h"

namespace Oskerra::Quorrin {

using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(UIRewardAnimator, "Oskerra.Quorrin.UIRewardAnimator") {
    r.Field("_ignoreTimeScale", &UIRewardAnimator::_ignoreTimeScale)
        .Field("rewardNumber", &UIRewardAnimator::rewardNumber)
        .Field("rewardPrefab", &UIRewardAnimator::rewardPrefab)
        .Field("secondRewardPrefab", &UIRewardAnimator::secondRewardPrefab)
        .Field("rewardParent", &UIRewardAnimator::rewardParent)
        .Field("target", &UIRewardAnimator::target)
        .Field("spawnRadius", &UIRewardAnimator::spawnRadius)
        .Field("spawnTime", &UIRewardAnimator::spawnTime)
        .Field("startScale", &UIRewardAnimator::startScale)
        .Field("scaleStep", &UIRewardAnimator::scaleStep)
        .Field("scaleTime", &UIRewardAnimator::scaleTime)
        .Field("spawnOffset", &UIRewardAnimator::spawnOffset)
        .Field("floatDistance", &UIRewardAnimator::floatDistance)
        .Field("floatTime", &UIRewardAnimator::floatTime)
        .Field("moveToTargetTime", &UIRewardAnimator::moveToTargetTime)
        .Field("fadeOutTime", &UIRewardAnimator::fadeOutTime)
        .Field("finalScale", &UIRewardAnimator::finalScale)
        .Field("targetOffset", &UIRewardAnimator::targetOffset)
        .Field("scaleEasing", &UIRewardAnimator::scaleEasing);
}

namespace {
// The tween reads and writes through a handle, so a destroyed group is skipped. The group is also
// the tween's first argument, the same object DeactivateFX names when killing tweens.
Engine::Tween Alpha(Engine::CanvasGroup* group, float to, float seconds) {
    Engine::Handle<Engine::CanvasGroup> g = group;
    return Engine::Tweens::To<float>(group, [g] { return g ? g->Alpha() : 0.0f; }, [g](const float& a) { if (g) g->SetAlpha(a); }, to, seconds);
}
}  // namespace

Engine::Transform* UIRewardAnimator::Target() const { return target.Get(); }

void UIRewardAnimator::WhenCreated() {
    pool.clear();
    // May find nothing this early; the world-position SpawnReward tries again.
    _cam = Managers::Resolve<AppManagers::MCamera>();
    _canvas = GetSceneObject().GetComponentInParent<Engine::Canvas>(true);
    if (_canvas) _canvasRectT = _canvas->GetSceneObject().GetComponent<Engine::RectTransform>();
}

// The bag holds the two timers only; image tweens are not part of it.
void UIRewardAnimator::WhenDisabled() { _lifetimeDisposables.Clear(); }

// With the default times OnMoveAnimationStarted fires at 0.3 + 1.0 = 1.3 seconds and OnComplete at
// 2.4. Neither depends on the number of images.
void UIRewardAnimator::StartTimers() {
    Engine::Timer(TotalTime(), _ignoreTimeScale).Subscribe([this] { OnComplete.Fire(); }).AddTo(_lifetimeDisposables);
    Engine::Timer(scaleTime + spawnTime, _ignoreTimeScale).Subscribe([this] { OnMoveAnimationStarted.Fire(); }).AddTo(_lifetimeDisposables);
}

// Creates only the shortfall: with 3 idle images and a request for 5, it makes 2. The images are
// not marked as taken here; Launch does that, so it must follow before the next call.
std::vector<UIRewardFX*> UIRewardAnimator::TakeImages(int n, bool isMoney) {
    int inactive = 0;
    for (auto& image : pool)
        if (image && !image->isActive) ++inactive;
    const Engine::RectTransform* prefab = isMoney ? rewardPrefab.Get() : secondRewardPrefab.Get();
    for (int i = inactive; i < n; ++i) {
        // The template and parent are needed only when an image has to be made, so a pool with
        // enough idle images passes without them.
        if (!prefab) throw Engine::NullReferenceError("[UIRewardAnimator]: no reward image template is set.");
        if (!rewardParent) throw Engine::NullReferenceError("[UIRewardAnimator]: rewardParent is not set.");
        Engine::SceneObject* o = Engine::World::Current().Instantiate(&prefab->GetSceneObject(), rewardParent.Get());
        o->GetTransform().SetLocalPosition({0, 0, 0});
        o->GetTransform().SetLocalRotation(Engine::Quat::Identity());
        o->SetActive(true);
        UIRewardFX* fx = o->AddComponent<UIRewardFX>();
        // Has to run before the image is launched, as it sets the canvas group that the fades use.
        fx->Init();
        pool.emplace_back(fx);
    }
    std::vector<UIRewardFX*> taken;
    // Goes in pool order, oldest first, and skips handles whose image has been destroyed.
    for (auto& image : pool) {
        if (static_cast<int>(taken.size()) == n) break;
        if (image && !image->isActive) taken.push_back(image.Get());
    }
    return taken;
}

// Images start one after another and each is a step smaller: with the defaults the first three
// grow to 1.8, 1.7 and 1.6.
void UIRewardAnimator::Launch(std::vector<UIRewardFX*> images, Engine::Vec2 basePoint, bool bobWorldY, std::function<Engine::Vec3()> localTarget) {
    const int n = static_cast<int>(images.size());
    float s = startScale;
    Engine::Handle<UIRewardAnimator> self = this;
    for (int d = 0; d < n; ++d, s -= scaleStep) {
        Engine::Handle<UIRewardFX> image = images[static_cast<std::size_t>(d)];
        Engine::Transform& t = image->GetTransform();
        // Reserves the image at once, even though its tween may still be waiting out its delay.
        image->isActive = true;
        t.SetLocalScale({0, 0, 0});
        if (image->canvasGroup) image->canvasGroup->SetAlpha(1);
        const Engine::Vec2 p = basePoint + Engine::Random::InsideUnitCircle() * spawnRadius;
        t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
        // Four images over a spawnTime of 1 start at 0, 0.25, 0.5 and 0.75 seconds. The last start
        // is always short of spawnTime, so its whole chain ends before OnComplete's time.
        Engine::Tweens::ScaleLocal(&t, {s, s, 0}, scaleTime)
            .SetDelay(spawnTime * static_cast<float>(d) / static_cast<float>(n))
            .SetRealtime(_ignoreTimeScale)
            .OnComplete([self, image, bobWorldY, localTarget] {
                if (!self || !image) return;
                Engine::Transform& tr = image->GetTransform();
                // The same floatDistance is measured in world units in the first case and in the
                // parent's local units in the second.
                Engine::Tween bob = bobWorldY ? Engine::Tweens::Move(&tr, tr.Position() + Engine::Vec3{0, self->floatDistance, 0}, self->floatTime)
                                              : Engine::Tweens::MoveLocalY(&tr, tr.LocalPosition().y + self->floatDistance, self->floatTime);
                bob.SetRealtime(self->_ignoreTimeScale).OnComplete([self, image, localTarget] {
                    // The destination is asked for only now, so a target that moved during the
                    // grow and bob is met where it is; from here on it is fixed.
                    if (self && image) self->MoveRewardToTarget(*image, localTarget());
                });
            });
    }
}

float UIRewardAnimator::SpawnReward(int lRewardNumber, const Engine::Vec3& spawnPosition, Engine::Transform* lTarget, bool isMoney) {
    StartTimers();
    std::vector<UIRewardFX*> images = TakeImages(lRewardNumber, isMoney);
    // The viewport centre is the fallback without a camera, and it maps to the base point (0, 0).
    Engine::Vec3 v{0.5f, 0.5f, 0};
    if (!_cam) _cam = Managers::Resolve<AppManagers::MCamera>();
    if (_cam && _cam->MainCamera()) v = _cam->MainCamera()->WorldToViewportPoint(spawnPosition);
    const Engine::Rect canvasRect = _canvasRectT ? _canvasRectT->GetRect() : Engine::Rect{};
    const float w = canvasRect.width, h = canvasRect.height;
    // Turns a 0 to 1 viewport point into an offset from the canvas centre: on a 1000 by 600
    // canvas, (0.75, 0.5) becomes (250, 0).
    const Engine::Vec2 base{v.x * w - w / 2, v.y * h - h / 2};
    Engine::Handle<Engine::Transform> to = lTarget;
    Engine::Handle<Engine::RectTransform> parent = rewardParent;
    const Engine::Vec3 offset = targetOffset;
    // The handles let the target or parent vanish mid-flight. The offset is added after the
    // conversion, so it counts in rewardParent's units.
    Launch(std::move(images), base, false, [to, parent, offset] {
        Engine::Vec3 q = to ? to->Position() : Engine::Vec3{};
        if (parent) q = parent->InverseTransformPoint(q);
        return q + offset;
    });
    return TotalTime();
}

// Unlike the world-position overload, it takes the base point as given, flies to the target field
// and does not add targetOffset.
void UIRewardAnimator::SpawnReward(std::optional<int> lRewardNumber, std::optional<Engine::Vec2> originOffset) {
    StartTimers();
    std::vector<UIRewardFX*> images = TakeImages(lRewardNumber.value_or(rewardNumber), true);
    Engine::Handle<Engine::RectTransform> to = target;
    Engine::Handle<Engine::RectTransform> parent = rewardParent;
    Launch(std::move(images), originOffset.value_or(Engine::Vec2{}), true, [to, parent] {
        Engine::Vec3 q = to ? to->Position() : Engine::Vec3{};
        return parent ? parent->InverseTransformPoint(q) : q;
    });
}

void UIRewardAnimator::MoveRewardToTarget(UIRewardFX& image, const Engine::Vec3& localTarget) {
    Engine::Transform& t = image.GetTransform();
    Engine::Tweens::ScaleLocal(&t, {finalScale, finalScale, finalScale}, moveToTargetTime).SetEase(scaleEasing).SetRealtime(_ignoreTimeScale);
    // The fade is delayed to end with the movement: by default it waits 0.7 seconds and lasts 0.1,
    // matching the 0.8 second move.
    if (image.canvasGroup)
        Alpha(image.canvasGroup.Get(), 0, fadeOutTime).SetDelay(moveToTargetTime - fadeOutTime).SetEase(Engine::Ease::InSine).SetRealtime(_ignoreTimeScale);
    Engine::Handle<UIRewardAnimator> self = this;
    Engine::Handle<UIRewardFX> fx = &image;
    // Only the move carries the completion step, so arrival is what ends the flight.
    Engine::Tweens::MoveLocal(&t, localTarget, moveToTargetTime).SetEase(Engine::Ease::InCubic).SetRealtime(_ignoreTimeScale).OnComplete([self, fx] {
        if (self && fx) self->DeactivateFX(*fx);
    });
}

void UIRewardAnimator::DeactivateFX(UIRewardFX& image) {
    // Runs while the image is still active, so a callback that spawns another reward cannot be
    // handed this one. A callback must not add or remove OnTargetHit entries, since the loop is
    // walking that vector.
    for (auto& callback : OnTargetHit)
        if (callback) callback();
    // Shrink and fade tweens may still be pending; left alive, they could alter the image after it
    // is reused.
    Engine::Tweens::KillTweensOf(&image.GetTransform());
    if (image.canvasGroup) Engine::Tweens::KillTweensOf(image.canvasGroup.Get());
    image.isActive = false;
    if (image.canvasGroup) image.canvasGroup->SetAlpha(0);
}

}  // namespace Oskerra::Quorrin
