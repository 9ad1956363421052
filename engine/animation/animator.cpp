/*
 * Plays procedural clips by working out offsets in one phase of the frame and writing them to
 * transforms in a later one. EachFrame runs Advance, which turns triggers and booleans into clip
 * states and gathers each transform's offsets in a Pose; AfterFrame runs ApplyPoses, which writes
 * the rest pose plus those offsets. The plans cache what the clips declare and share their
 * indices. At rest the two frame hooks are idled, so a call that can start a clip has to wake
 * them.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"

namespace Engine {

ENGINE_REFLECT(Animator, "Engine.Animator") {
    r.Base<Behaviour>().Field("clips", &Animator::_clips).Field("speed", &Animator::_speed);
}

namespace {
void CheckName(const std::string& name) {
    if (name.empty()) throw ArgumentOutOfRangeError("name", "An animator parameter needs a name.");
}
}  // namespace

void Animator::SetTrigger(const std::string& name) {
    CheckName(name);
    // A set holds the pending names, so setting the same trigger twice before an update plays its
    // clips once.
    _pendingTriggers.insert(name);
    // AfterFrame idles these hooks at rest; without the wake-up the trigger would stay pending.
    SetFrameHooksIdle(kEachFrameHook | kAfterFrameHook, false);
}

void Animator::ResetTrigger(const std::string& name) { _pendingTriggers.erase(name); }

void Animator::SetBool(const std::string& name, bool value) {
    CheckName(name);
    bool& stored = _bools[name];
    // The count moves only on a real change: true, true, false adds 1, 0 and -1. A drift here
    // would keep the animator awake or let it rest too early, since AtRest relies on it. A new
    // name starts as false.
    if (stored != value) _boolsOn += value ? 1 : -1;
    stored = value;
    // Stale plans can be skipped because RefreshPlans reads the booleans again.
    if (!_plansStale && _plans.size() == _clips.size())
        for (std::size_t i = 0; i < _plans.size(); ++i)
            if (_clips[i].parameter == name) _plans[i].on = value;
    // Turning a boolean off needs no wake-up: the hooks go idle only when no boolean is true.
    if (value) SetFrameHooksIdle(kEachFrameHook | kAfterFrameHook, false);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = _bools.find(name);
    return it != _bools.end() && it->second;
}

// Plans do not exist before the first update, hence the second bound.
bool Animator::IsClipPlaying(const std::string& clipName) const {
    for (std::size_t i = 0; i < _clips.size() && i < _plans.size(); ++i)
        if (_clips[i].name == clipName && _plans[i].state.active) return true;
    return false;
}

// Booleans are kept, so a clip whose boolean is still true starts again at the next update.
void Animator::StopAll() {
    _pendingTriggers.clear();
    RestoreAll();
}

void Animator::SetSpeed(float speed) {
    if (!(speed >= 0) || !std::isfinite(speed)) throw ArgumentOutOfRangeError("speed", "The animator speed must be a finite number of 0 or more.");
    _speed = speed;
}

// Only warns; RefreshPlans marks the same clips invalid and Advance passes over them.
void Animator::WhenCreated() {
    for (std::size_t i = 0; i < _clips.size(); ++i)
        if (!ClipIsValid(i))
            Log::Warning("Animator '" + GetSceneObject().Name() + "': clip '" + _clips[i].name +
                             "' needs a duration above 0 and a finite amplitude; it never plays.",
                         this);
}

void Animator::WhenDisabled() { StopAll(); }

void Animator::EachFrame() { Advance(Time::DeltaTime()); }

void Animator::AfterFrame() {
    ApplyPoses();
    // The next frames change nothing until a trigger or a boolean wakes the animator: most bots
    // stand still most of the time.
    if (AtRest()) SetFrameHooksIdle(kEachFrameHook | kAfterFrameHook, true);
}

// Advance divides by the duration, and a non-finite amplitude or axis would spread into the
// transform.
bool Animator::ClipIsValid(std::size_t index) const {
    const AnimatorClip& c = _clips[index];
    return c.duration > 0 && std::isfinite(c.duration) && std::isfinite(c.amplitude) && std::isfinite(c.axis.x) &&
           std::isfinite(c.axis.y) && std::isfinite(c.axis.z);
}

void Animator::RefreshPlans() {
    // Resizing keeps the states by index: after removing the first of three clips, the former
    // second clip continues with the first one's state.
    _plans.resize(_clips.size());
    for (std::size_t i = 0; i < _clips.size(); ++i) {
        const AnimatorClip& clip = _clips[i];
        ClipPlan& plan = _plans[i];
        plan.valid = ClipIsValid(i);
        const auto it = _bools.find(clip.parameter);
        plan.on = it != _bools.end() && it->second;
        plan.channel = clip.channel;
        plan.curve = clip.curve;
        plan.duration = clip.duration;
        plan.amplitude = clip.amplitude;
        plan.axis = EffectiveAxis(clip);
        plan.moveAxis = plan.axis.Normalized();
        plan.target = clip.target;
    }
    _plansStale = false;
}

Transform* Animator::TargetOf(const ClipPlan& plan) {
    // An assigned target that was destroyed moves nothing; it never falls back to the own transform.
    if (plan.target.IsAssigned()) return plan.target.Get();
    return &GetTransform();
}

// A new pose takes the transform's present values both as rest pose and as last write, so a later
// difference means other code wrote. The reference points into a vector and holds only until the
// next pose is added.
Animator::Pose& Animator::PoseFor(Transform& t) {
    for (auto& p : _poses)
        if (p.transform.Get() == &t) return p;
    Pose p;
    p.transform = &t;
    p.basePosition = p.lastPosition = t.LocalPosition();
    p.baseRotation = p.lastRotation = t.LocalRotation();
    p.baseScale = p.lastScale = t.LocalScale();
    _poses.push_back(p);
    return _poses.back();
}

void Animator::Advance(float dt) {
    if (AtRest()) return;
    dt *= _speed;
    if (_plansStale || _plans.size() != _clips.size()) RefreshPlans();
    // Taking the whole set consumes the triggers, including names no clip uses; one set after this
    // point waits for the next update.
    std::unordered_set<std::string> triggers;
    triggers.swap(_pendingTriggers);
    // Offsets are rebuilt from neutral values each time. A pose that no clip touches below is
    // restored and dropped by ApplyPoses.
    for (auto& p : _poses) {
        p.touched = false;
        p.move = Vec3::Zero();
        p.turn = Quat::Identity();
        p.scale = Vec3::One();
    }

    bool anyActive = false;
    for (std::size_t i = 0; i < _plans.size(); ++i) {
        ClipPlan& plan = _plans[i];
        ClipState& st = plan.state;
        if (!plan.valid) {
            st = {};
            continue;
        }
        const bool triggered = !triggers.empty() && triggers.contains(_clips[i].parameter);
        const bool on = plan.on;
        float value = 0;
        if (plan.curve == AnimatorCurve::Hold) {
            // A latched clip stays up whatever its boolean does later; StopAll or disabling the
            // animator brings it back.
            if (triggered) st.latched = true;
            const bool up = st.latched || on;
            if (!st.active && !up) continue;
            st.active = true;
            // The ramp runs at the same rate both ways: with a duration of 0.5 and a dt of 0.1 the
            // level moves by 0.2 per update.
            st.level = Clamp01(st.level + (up ? dt : -dt) / plan.duration);
            if (!up && st.level <= 0) {
                st = {};
                continue;
            }
            value = EvaluateCurve(plan.curve, st.level);
        } else {
            // A trigger restarts a clip already under way, while a boolean only starts an idle
            // one; otherwise it would hold the clip at its beginning.
            if (triggered || (on && !st.active)) {
                st.active = true;
                st.elapsed = 0;
            }
            if (!st.active) continue;
            st.elapsed += dt;
            if (st.elapsed >= plan.duration) {
                if (!on) {  // the cycle is over and nothing asks for another: back to rest
                    st = {};
                    continue;
                }
                // The overshoot is carried into the next cycle to keep the rhythm, even after a
                // long frame: 0.6 with a duration of 0.25 continues at 0.1.
                st.elapsed = std::fmod(st.elapsed, plan.duration);
            }
            value = EvaluateCurve(plan.curve, st.elapsed / plan.duration);
        }
        // Counted before the target is looked up, so a clip whose target was destroyed still runs
        // its course.
        anyActive = true;

        Transform* t = TargetOf(plan);
        if (!t) continue;
        Pose& pose = PoseFor(*t);
        pose.touched = true;
        const Vec3& axis = plan.axis;
        const float amount = plan.amplitude * value;
        // Clips on one transform combine: two scale clips at 1.2 give 1.44, moves add up, and
        // turns multiply in clip order, which matters for rotations.
        switch (plan.channel) {
            case AnimatorChannel::Scale:
                pose.scale = Vec3::Scale(pose.scale, Vec3{1 + amount * axis.x, 1 + amount * axis.y, 1 + amount * axis.z});
                break;
            case AnimatorChannel::Rotate: pose.turn = pose.turn * Quat::AngleAxis(amount, axis); break;
            case AnimatorChannel::Move: pose.move += plan.moveAxis * amount; break;
        }
    }
    _resting = !anyActive;
}

void Animator::ApplyPoses() {
    for (std::size_t i = 0; i < _poses.size();) {
        Pose& p = _poses[i];
        Transform* t = p.transform.Get();
        if (!t) {
            // The next pose slides into this index, so i must not advance.
            _poses.erase(_poses.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A channel that differs from our last write was set by other code: that is the rest pose now.
        if (t->LocalPosition() != p.lastPosition) p.basePosition = t->LocalPosition();
        if (!(t->LocalRotation() == p.lastRotation)) p.baseRotation = t->LocalRotation();
        if (t->LocalScale() != p.lastScale) p.baseScale = t->LocalScale();
        // Values written by other code became the rest pose just above, so restoring does not undo
        // them.
        if (!p.touched) {
            t->SetLocalPosition(p.basePosition);
            t->SetLocalRotation(p.baseRotation);
            t->SetLocalScale(p.baseScale);
            _poses.erase(_poses.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        t->SetLocalPosition(p.basePosition + p.move);
        // The turn is multiplied on the right, which applies it in the object's own frame.
        t->SetLocalRotation(p.baseRotation * p.turn);
        t->SetLocalScale(Vec3::Scale(p.baseScale, p.scale));
        // Read back: the transform normalises rotations, and the next comparison must be exact.
        p.lastPosition = t->LocalPosition();
        p.lastRotation = t->LocalRotation();
        p.lastScale = t->LocalScale();
        ++i;
    }
}

void Animator::RestoreAll() {
    for (auto& plan : _plans) plan.state = {};
    _resting = true;
    // Marking the poses untouched sends them through the restoring branch of ApplyPoses, which
    // also empties the list.
    for (auto& p : _poses) p.touched = false;
    ApplyPoses();
}

}  // namespace Engine
