#pragma once
// Components live on scene objects; behaviours are components with an enabled switch and the
// engine's lifecycle entry points.

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

class SceneObject;
class Transform;

class Component : public Object {
public:
    /// The scene object this component belongs to (a component never exists without one).
    SceneObject& GetSceneObject() const { return *_owner; }
    /// The transform of the owning object (kept here so the per-frame paths need no indirection).
    Transform& GetTransform() const { return *_transform; }
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

protected:
    friend class SceneObject;
    friend class World;
    SceneObject* _owner = nullptr;
    Transform* _transform = nullptr;  // the owner's, set by the owner when attached or replaced
};

// ------------------------------------------------------------------ lifecycle entry points
//
// A behaviour's eight entry points, in the order the engine calls them:
//
//   WhenCreated       once, when the behaviour first exists on an active object: inside
//                     Instantiate / AddComponent for an active object, or at the first activation
//                     of an inactive one. Runs before WhenEnabled, behaviour by behaviour in
//                     component order.
//   WhenEnabled       each time it becomes enabled on an object active in the hierarchy
//                     (right after WhenCreated the first time).
//   WhenStarted       once, at the start of the first frame phase (physics steps or per-frame
//                     hooks) after the behaviour was enabled; before its first EachFrame.
//   EachPhysicsStep   every fixed physics step (0.02 s of game time), while enabled and started.
//   EachFrame         every frame, while enabled and started.
//   AfterFrame        every frame after all EachFrame hooks, task resumptions and tweens.
//   WhenDisabled      each time it stops being enabled or its object leaves the active hierarchy;
//                     also before destruction.
//   WhenDestroyed     once, when it is destroyed (only if WhenCreated ever ran).

class Behaviour : public Component {
public:
    bool Enabled() const { return _enabled; }
    /// Runs WhenEnabled / WhenDisabled when the object is active in the hierarchy.
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and WhenEnabled has run.
    bool IsActiveAndEnabled() const { return _enabledCalled; }
    bool HasStarted() const { return _started; }
    bool HasBeenCreated() const { return _created; }

protected:
    /// While idle, the world skips these per-frame hooks (FrameHook bits) without touching the
    /// behaviour; the behaviour keeps its place in the order, so a hook woken during a pass still runs
    /// in that pass when its turn has not come. For the many objects that have nothing to do most frames.
    void SetFrameHooksIdle(std::uint8_t hooks, bool idle);

    virtual void WhenCreated() {}
    virtual void WhenStarted() {}
    virtual void WhenEnabled() {}
    virtual void WhenDisabled() {}
    virtual void WhenDestroyed() {}
    virtual void EachFrame() {}
    virtual void AfterFrame() {}
    virtual void EachPhysicsStep() {}

private:
    friend class World;
    friend class SceneObject;
    template <class T>
    friend struct EntryPointsOf;
    std::uint8_t _frameHooks = 0xFF;  // FrameHook bits of the hooks the class overrides
    std::uint8_t _idleHooks = 0;      // FrameHook bits set idle by the behaviour
    bool _registered = false;          // counted by the world, and in its hook lists
    bool _enabled = true;
    bool _created = false;
    bool _enabledCalled = false;
    bool _started = false;
    bool _startPending = false;
    std::size_t _hookIndex[3] = {static_cast<std::size_t>(-1), static_cast<std::size_t>(-1), static_cast<std::size_t>(-1)};
};

/// The per-frame hooks, as bits: the world calls a behaviour's hook only when its class overrides
/// it, so the many behaviours that only react to events cost nothing per frame.
enum FrameHook : std::uint8_t { kEachPhysicsStepHook = 1, kEachFrameHook = 2, kAfterFrameHook = 4 };

/// The lifecycle entry points class T declares itself (inherited declarations do not count), in the
/// order of the block above. Public declarations are seen in every class; protected and private ones
/// in classes that befriend this template, which ENGINE_REFLECTED does. The framework reports such
/// declarations, because its classes extend behaviour through hooks of their own.
template <class T>
struct EntryPointsOf {
    static std::vector<std::string_view> Declared() {
        std::vector<std::string_view> out;
#define ENGINE_OWN_ENTRY_POINT_(name)                                                  \
    if constexpr (requires { &T::name; })                                              \
        if constexpr (std::is_same_v<decltype(&T::name), void (T::*)()>) out.push_back(#name);
        ENGINE_OWN_ENTRY_POINT_(WhenCreated)
        ENGINE_OWN_ENTRY_POINT_(WhenEnabled)
        ENGINE_OWN_ENTRY_POINT_(WhenStarted)
        ENGINE_OWN_ENTRY_POINT_(EachPhysicsStep)
        ENGINE_OWN_ENTRY_POINT_(EachFrame)
        ENGINE_OWN_ENTRY_POINT_(AfterFrame)
        ENGINE_OWN_ENTRY_POINT_(WhenDisabled)
        ENGINE_OWN_ENTRY_POINT_(WhenDestroyed)
#undef ENGINE_OWN_ENTRY_POINT_
        return out;
    }

    /// The FrameHook bits of the per-frame hooks T overrides, itself or through a base. A hook this
    /// cannot see (a private override in a base class, or a protected one in a class that does not
    /// befriend this template) counts as overridden, which only costs a call.
    static constexpr std::uint8_t FrameHooks() {
        std::uint8_t mask = 0;
#define ENGINE_FRAME_HOOK_(name, bit)                                                        \
    if constexpr (requires { &T::name; }) {                                                \
        if constexpr (!std::is_same_v<decltype(&T::name), void (Behaviour::*)()>) mask |= bit; \
    } else {                                                                               \
        mask |= bit;                                                                       \
    }
        ENGINE_FRAME_HOOK_(EachPhysicsStep, kEachPhysicsStepHook)
        ENGINE_FRAME_HOOK_(EachFrame, kEachFrameHook)
        ENGINE_FRAME_HOOK_(AfterFrame, kAfterFrameHook)
#undef ENGINE_FRAME_HOOK_
        return mask;
    }
};

}  // namespace Engine
