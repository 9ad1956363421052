#pragma once
// Animator: named triggers and booleans that drive the procedural clips declared in its template.
//
// Clips advance on game time in the animator's EachFrame (so a time scale of 0 freezes them) and run
// the same headless. They never fight gameplay code that writes the same transform: the offsets are
// applied in AfterFrame, once every EachFrame hook, task and tween of the frame has written its
// values, on top of a rest pose; whenever a channel (position, rotation, scale) differs from the
// animator's own last write, that value becomes the new rest pose. So gameplay may set, say, the
// model's yaw every frame while a tilt plays on top of it. Once no clip moves a transform, the
// animator writes the rest pose back and leaves the transform alone.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/animation/animator_clip.h"
#include "engine/core/component.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace Engine {

class Animator : public Behaviour {
    ENGINE_REFLECTED(Animator)
public:
    /// Plays once every clip whose parameter is `name`, from its start, at the next update. A trigger
    /// stays pending until an enabled animator consumes it; a name no clip uses is consumed silently
    /// (a template need not animate every parameter the game sets). An empty name throws.
    void SetTrigger(const std::string& name);
    /// Withdraws a pending trigger.
    void ResetTrigger(const std::string& name);
    /// Clips whose parameter is `name` repeat while the boolean is true. An empty name throws.
    void SetBool(const std::string& name, bool value);
    /// False for a boolean never set.
    bool GetBool(const std::string& name) const;

    /// True while the clip of that name moves its transform (a held Hold clip counts).
    bool IsClipPlaying(const std::string& clipName) const;
    /// Stops every clip at once and puts the rest poses back.
    void StopAll();

    /// Multiplies the clips' game time; 0 freezes them. Negative or non-finite throws.
    void SetSpeed(float speed);
    float Speed() const { return _speed; }

    /// The declared clips (content data). The animator reads them again at the next update after
    /// each call: make the edits through the reference before then, and keep none across updates.
    std::vector<AnimatorClip>& Clips() {
        _plansStale = true;
        return _clips;
    }
    const std::vector<AnimatorClip>& Clips() const { return _clips; }

protected:
    /// Warns once about clips that can never play (duration not above 0, non-finite amplitude).
    void WhenCreated() override;
    /// Stops the clips, drops pending triggers and puts the rest poses back; booleans keep their values.
    void WhenDisabled() override;
    void EachFrame() override;
    void AfterFrame() override;

private:
    struct ClipState {
        bool active = false;
        float elapsed = 0;   // seconds into the current cycle (periodic curves)
        float level = 0;     // 0..1 ramp (Hold)
        bool latched = false;  // Hold started by a trigger: stays up
    };
    // One clip as the frame's pass reads it: what the clip declares, worked out once, beside its
    // state and the value of its boolean. Rebuilt from the clips whenever they may have changed,
    // so the pass reads one small record per clip instead of the clip, a string compare and a map.
    struct ClipPlan {
        ClipState state;
        bool valid = false;
        bool on = false;  // its boolean's value, kept in step by SetBool
        AnimatorChannel channel = AnimatorChannel::Scale;
        AnimatorCurve curve = AnimatorCurve::Punch;
        float duration = 0, amplitude = 0;
        Vec3 axis;       // the effective axis
        Vec3 moveAxis;   // the same, of unit length (Move)
        Handle<Transform> target;  // unassigned: the animator's own transform
    };
    struct Pose {
        Handle<Transform> transform;
        Vec3 basePosition, lastPosition;
        Quat baseRotation, lastRotation;
        Vec3 baseScale, lastScale;
        // Offsets gathered this update.
        Vec3 move;
        Quat turn = Quat::Identity();
        Vec3 scale = Vec3::One();
        bool touched = false;
    };

    void Advance(float dt);
    /// No clip playing, nothing asked for and no pose left to restore: a frame changes nothing.
    bool AtRest() const { return _resting && _pendingTriggers.empty() && _boolsOn == 0 && _poses.empty(); }
    bool ClipIsValid(std::size_t index) const;
    /// Makes the plans match the clips, keeping each clip's state by its place in the list.
    void RefreshPlans();
    Transform* TargetOf(const ClipPlan& plan);
    Pose& PoseFor(Transform& t);
    void ApplyPoses();
    void RestoreAll();

    // serialized
    std::vector<AnimatorClip> _clips;
    float _speed = 1;

    // run time (never cloned)
    std::vector<ClipPlan> _plans;  // one per clip once refreshed
    bool _plansStale = true;
    std::unordered_set<std::string> _pendingTriggers;
    std::unordered_map<std::string, bool> _bools;
    int _boolsOn = 0;       // parameters now true
    bool _resting = true;   // no clip was playing after the last update
    std::vector<Pose> _poses;
};

}  // namespace Engine
