#pragma once
// The running scene graph: scenes, object creation and destruction, instantiation of templates and
// the lifecycle dispatch of behaviours. Changes made while the graph is walked are safe: destruction
// is deferred to the end of the frame and new behaviours join the dispatch from the next frame.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace Engine {

/// An asynchronous scene load; done once the new scene has been created at the end of a frame.
struct SceneLoadOperation {
    std::string sceneName;
    bool isDone = false;
    bool failed = false;
    std::string error;
    std::vector<std::function<void()>> onDone;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();

    // ---- objects
    /// A new active object at the root of the active scene, or under `parent` (a scene object or a
    /// template node).
    SceneObject* CreateObject(std::string name, Transform* parent = nullptr);
    /// Clones a template (or any object) with its components, field values and children; references
    /// inside the cloned tree point into the clone. The clone's behaviours run WhenCreated and
    /// WhenEnabled inside the call when it is active. Null or destroyed arguments throw
    /// ArgumentNullError.
    SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr);
    SceneObject* Instantiate(const SceneObject* original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
    /// Clones the object that carries `component` and returns the clone's counterpart.
    template <class T>
    T* Instantiate(const T* component, Transform* parent = nullptr) {
        if (!component) throw ArgumentNullError("original");
        return static_cast<T*>(CloneFor(component, Instantiate(&component->GetSceneObject(), parent)));
    }
    template <class T>
    T* Instantiate(const T* component, const Vec3& position, const Quat& rotation, Transform* parent = nullptr) {
        if (!component) throw ArgumentNullError("original");
        return static_cast<T*>(CloneFor(component, Instantiate(&component->GetSceneObject(), position, rotation, parent)));
    }

    /// Destroys a scene object (with its children) or a component at the end of this frame, or once
    /// `delay` seconds of game time have passed. A null or already destroyed object throws.
    void Destroy(Object* object, float delay = 0);
    /// Destroys at once. Never call it from a hook of the object being destroyed.
    void DestroyImmediate(Object* object);
    /// Moves the object's root to the scene that survives scene loads.
    void SurviveSceneLoads(SceneObject* object);

    /// First component of type T on an active object of a loaded scene.
    template <class T>
    T* FindObjectOfType() const {
        T* found = nullptr;
        ForEachActiveObject([&](SceneObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        ForEachActiveObject([&](SceneObject& o) {
            for (auto* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    /// Visits active objects depth-first; the visitor returns false to stop.
    void ForEachActiveObject(const std::function<bool(SceneObject&)>& visit) const;

    // ---- scenes
    using SceneLoader = std::function<void(const std::string& name, World& world)>;
    /// Builds the objects of a named scene into the (new, empty) active scene; throws when unknown.
    void SetSceneLoader(SceneLoader loader) { _sceneLoader = std::move(loader); }
    /// Single mode: every object not marked to survive is destroyed, then the scene is built.
    void LoadScene(const std::string& name);
    /// The same, performed at the end of this frame.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    Scene& ActiveScene() { return *_scenes[1]; }
    Scene& PersistentScene() { return *_scenes[0]; }
    std::vector<Scene*> LoadedScenes() const;

    // ---- frame dispatch (called by the main loop)
    void RunPendingStarts();
    void DispatchPhysicsStep();
    void DispatchEachFrame();
    void DispatchAfterFrame();
    /// Performs due destructions and pending scene loads; compacts the dispatch list.
    void EndOfFrame(double gameTime);
    /// Destroys every object of every scene (runtime shutdown).
    void Shutdown();

    std::size_t LiveBehaviourCount() const { return _liveBehaviours; }
    /// Puts a detached tree under a template node (cloning; no lifecycle runs).
    static void AdoptChild(SceneObject& parent, std::unique_ptr<SceneObject> child);

private:
    friend class SceneObject;
    friend class Transform;
    friend class Behaviour;

    void Activate(SceneObject* root);
    void Deactivate(SceneObject* root);
    void CreateAndEnable(Behaviour* b);
    void Disable(Behaviour* b);
    void DestroyObjectNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void RunDestroyHooks(SceneObject* o);
    void Register(Behaviour* b);
    void Unregister(Behaviour* b);
    Object* CloneFor(const Object* original, SceneObject* clone) const;
    SceneObject* InstantiatePlaced(const SceneObject* original, Transform* parent, const Vec3* position, const Quat* rotation);
    void AttachToScene(std::unique_ptr<SceneObject> object, Transform* parent);

    struct PendingDestroy {
        ObjectId id;
        double dueTime;
    };
    std::vector<std::unique_ptr<Scene>> _scenes;  // [0] survives scene loads, [1] is active
    // Per frame hook (physics step, frame, after frame): the behaviours whose class overrides it, in
    // creation order, with null holes until compaction.
    struct HookList {
        std::vector<Behaviour*> items;
        // Beside the items, so that a pass skips an idle behaviour without loading it.
        std::vector<std::uint8_t> idle;
        std::size_t live = 0;
    };
    friend class Behaviour;
    void SetHooksIdle(Behaviour* b, std::uint8_t hooks, bool idle);
    HookList _hooks[3];
    std::size_t _liveBehaviours = 0;
    template <class Call>
    void Dispatch(HookList& list, Call call);
    std::vector<ObjectId> _pendingStarts;
    std::vector<PendingDestroy> _destroyQueue;
    std::vector<std::shared_ptr<SceneLoadOperation>> _sceneLoads;
    SceneLoader _sceneLoader;
    // The original -> clone map of the last Instantiate, for Instantiate(component).
    mutable std::vector<std::pair<const Object*, Object*>> _lastCloneMap;
};

/// Shorthands for the current world.
SceneObject* Instantiate(const SceneObject* original, Transform* parent = nullptr);
SceneObject* Instantiate(const SceneObject* original, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
void Destroy(Object* object, float delay = 0);

}  // namespace Engine
