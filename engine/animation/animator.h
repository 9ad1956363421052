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

    /// The declared clips (content data; changes take effect at the next update).
    std::vector<AnimatorClip>& Clips() { return _clips; }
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
    bool BoolOn(std::size_t clip);
    Transform* TargetOf(const AnimatorClip& clip);
    Pose& PoseFor(Transform& t);
    void ApplyPoses();
    void RestoreAll();

    // serialized
    std::vector<AnimatorClip> _clips;
    float _speed = 1;

    // run time (never cloned)
    std::vector<ClipState> _states;
    std::unordered_set<std::string> _pendingTriggers;
    std::unordered_map<std::string, bool> _bools;
    int _boolsOn = 0;       // parameters now true
    // Each clip's boolean, looked up once instead of hashed every frame. The map's nodes never move
    // and names are only ever added, so a slot holds until its clip's parameter is renamed or a
    // name is set for the first time.
    struct BoolSlot {
        std::string parameter;
        const bool* value = nullptr;
        std::size_t namesAtLookup = 0;  // the map's size at the lookup, plus one (0: never looked up)
    };
    std::vector<BoolSlot> _clipBools;
    bool _resting = true;   // no clip was playing after the last update
    std::vector<Pose> _poses;
};

}  // namespace Engine
