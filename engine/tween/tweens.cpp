/*
 * Keeps the list of running tweens, advances it once per frame and builds the common kinds. The
 * creators go through Tweens::To, which wraps a getter and a setter in a core and hands it to the
 * current runner; CreateSequence adds its core directly. The runner's main loop handler then calls
 * Update with both clock deltas. Finished tweens, and those a sequence has taken over, leave the
 * list only at the end of Update.
 */
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>

#include "engine/core/main_loop.h"

namespace Engine {

TweenRunner::TweenRunner(Runtime& runtime) : _runtime(runtime) {
    _handler = runtime.Loop().AddHandler(FramePhase::Tweens, [this] {
        const Clock& c = _runtime.GetClock();
        Update(c.deltaTime, c.unscaledDeltaTime);
    });
}

// The handler captures this, so it must not outlive the runner.
TweenRunner::~TweenRunner() { _runtime.Loop().RemoveHandler(_handler); }

TweenRunner& TweenRunner::Current() { return Runtime::Current().Service<TweenRunner>(); }

void TweenRunner::Add(std::shared_ptr<Detail::TweenCore> core) {
    if (!core) throw ArgumentNullError("core");
    _tweens.push_back(std::move(core));
}

void TweenRunner::Update(float gameDelta, float realDelta) {
    // Tweens created by callbacks during this update start with the next one.
    const std::size_t n = _tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Holds its own reference, because a callback run by Goto may add a tween and make the
        // vector reallocate.
        std::shared_ptr<Detail::TweenCore> t = _tweens[i];
        // A tween with a parent is advanced by its sequence; moving it here too would count the
        // frame twice.
        if (!t->IsActive() || t->parent || t->paused) continue;
        t->Goto(t->elapsed + (t->realtime ? realDelta : gameDelta));
    }
    std::erase_if(_tweens, [](const std::shared_ptr<Detail::TweenCore>& t) { return !t->IsActive() || t->parent; });
}

int TweenRunner::KillTweensOf(const Object* target, bool complete) {
    if (!target) throw ArgumentNullError("target");
    const ObjectId id = target->Id();
    int killed = 0;
    // A sequence that itself has the target is killed whole and counts as one; otherwise its items
    // are searched recursively. A tween newly put in a sequence can still be in the list as well,
    // and the IsActive check keeps it from being counted again.
    auto visit = [&](auto& self, Detail::TweenCore& t) -> void {
        if (!t.IsActive()) return;
        if (t.target == id) {
            t.Kill(complete);
            ++killed;
        } else if (auto* seq = dynamic_cast<Detail::SequenceCore*>(&t)) {
            for (auto& it : seq->items)
                if (it.tween) self(self, *it.tween);
        }
    };
    // Completing a tween can run callbacks that add others; the fixed count leaves those out.
    const std::size_t n = _tweens.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<Detail::TweenCore> t = _tweens[i];
        visit(visit, *t);
    }
    return killed;
}

std::size_t TweenRunner::ActiveCount() const {
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](auto& t) { return t->IsActive() && !t->parent; }));
}

void Tweens::CheckDuration(float seconds) {
    // Written as a negated comparison so that NaN is rejected too.
    if (!(seconds >= 0) || !std::isfinite(seconds)) throw ArgumentOutOfRangeError("seconds", "A tween duration must be a finite number of 0 or more.");
}

Tween Tweens::Value(const Object* target, float from, float to, float seconds, std::function<void(float)> onValue) {
    // Checked here because To would only see the wrapping lambda, which is never empty.
    if (!onValue) throw ArgumentNullError("onValue");
    return To<float>(target, [from] { return from; }, [fn = std::move(onValue)](const float& v) { fn(v); }, to, seconds);
}

namespace {
Transform& Checked(Transform* t) {
    if (!t) throw ArgumentNullError("transform");
    return *t;
}
}  // namespace

Tween Tweens::Move(Transform* transform, const Vec3& p, float seconds) {
    Transform& t = Checked(transform);
    // Both lambdas hold a plain reference, so the transform must also be the target: its
    // destruction is what ends the tween.
    return To<Vec3>(&t, [&t] { return t.Position(); }, [&t](const Vec3& v) { t.SetPosition(v); }, p, seconds);
}
Tween Tweens::MoveLocal(Transform* transform, const Vec3& p, float seconds) {
    Transform& t = Checked(transform);
    return To<Vec3>(&t, [&t] { return t.LocalPosition(); }, [&t](const Vec3& v) { t.SetLocalPosition(v); }, p, seconds);
}
Tween Tweens::MoveLocalY(Transform* transform, float y, float seconds) {
    Transform& t = Checked(transform);
    return To<float>(&t, [&t] { return t.LocalPosition().y; },
                     [&t](const float& v) {
                         // Reads the position again at each update, so x and z keep changes made
                         // elsewhere while the tween runs.
                         Vec3 p = t.LocalPosition();
                         p.y = v;
                         t.SetLocalPosition(p);
                     },
                     y, seconds);
}
Tween Tweens::ScaleLocal(Transform* transform, const Vec3& s, float seconds) {
    Transform& t = Checked(transform);
    return To<Vec3>(&t, [&t] { return t.LocalScale(); }, [&t](const Vec3& v) { t.SetLocalScale(v); }, s, seconds);
}
Tween Tweens::Rotate(Transform* transform, const Quat& r, float seconds) {
    Transform& t = Checked(transform);
    return To<Quat>(&t, [&t] { return t.Rotation(); }, [&t](const Quat& v) { t.SetRotation(v); }, r, seconds);
}
Tween Tweens::RotateLocal(Transform* transform, const Quat& r, float seconds) {
    Transform& t = Checked(transform);
    return To<Quat>(&t, [&t] { return t.LocalRotation(); }, [&t](const Quat& v) { t.SetLocalRotation(v); }, r, seconds);
}
Tween Tweens::RotateAtSpeed(Transform* transform, const Quat& r, float degreesPerSecond, bool local) {
    if (!(degreesPerSecond > 0) || !std::isfinite(degreesPerSecond))
        throw ArgumentOutOfRangeError("degreesPerSecond", "A rotation speed must be a finite number above 0.");
    // The 0 is a placeholder: with a speed set, Begin replaces the duration by angle / speed, so
    // 90 degrees left at 45 per second take 2 seconds. Setting the speed after creation is early
    // enough, since adding a tween does not start it.
    Tween tw = local ? RotateLocal(transform, r, 0) : Rotate(transform, r, 0);
    tw.Core()->speed = degreesPerSecond;
    return tw;
}

Sequence Tweens::CreateSequence() {
    auto core = std::make_shared<Detail::SequenceCore>();
    // Replaces the OutQuad default of TweenCore.
    core->ease = Ease::Linear;
    TweenRunner::Current().Add(core);
    return Sequence(core);
}

}  // namespace Engine
