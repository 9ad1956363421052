/*
 * Keeps the object trees of two scenes and drives the lifecycle of the behaviours in them. New and
 * cloned trees are linked into a scene first and activated afterwards; activation registers
 * behaviours in per-hook lists and queues their start, and dispatch then calls those that are
 * enabled, started and not idle. Destroy only queues: EndOfFrame carries out due destructions,
 * then queued scene loads, then compacts the hook lists. Hooks can change the graph while it is
 * being walked, so the walks lean on indices, object ids that are resolved again, and flags set
 * before the hook they guard.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"

namespace Engine {
namespace {

// Set by the most recently constructed World; a destructor clears it only if it still points to
// that world.
World* g_current = nullptr;

using CloneMap = std::unordered_map<const Object*, Object*>;

void CopyValue(const TypeDesc& d, void* dst, const void* src, const CloneMap& map);

void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src, const CloneMap& map) {
    for (const auto& f : fields) CopyValue(*f.type, f.access(dst), f.access(const_cast<void*>(src)), map);
}

// Copies one value; references to objects of the cloned tree are redirected into the clone.
void CopyValue(const TypeDesc& d, void* dst, const void* src, const CloneMap& map) {
    // Types that hold no references need no remapping, so they are copied whole instead of walked.
    if (!d.ContainsRefs()) {
        d.copy(dst, src);
        return;
    }
    switch (d.kind) {
        case ValueKind::Ref: {
            // A target found in the map is replaced by its clone. Null, or an object outside the
            // cloned tree, is kept as it is.
            Object* o = d.getRef(src);
            auto it = o ? map.find(o) : map.end();
            d.setRef(dst, it != map.end() ? it->second : o);
            break;
        }
        case ValueKind::List: {
            std::size_t n = d.size(src);
            // Sized first so that d.at(dst, i) has an element to write to.
            d.resize(dst, n);
            for (std::size_t i = 0; i < n; ++i) CopyValue(*d.element, d.at(dst, i), d.at(const_cast<void*>(src), i), map);
            break;
        }
        case ValueKind::Map: {
            // Cleared first so that entries the clone got at construction do not mix with the
            // copied ones. Keys are passed on unchanged; only values are remapped.
            d.clear(dst);
            for (auto& [k, v] : d.entries(const_cast<void*>(src))) CopyValue(*d.element, d.insert(dst, k), v, map);
            break;
        }
        case ValueKind::Record: CopyFields(*d.fields, dst, src, map); break;
        case ValueKind::Wrapper: {
            // A wrapped value is reached through load and store, not by address. So it is read
            // into one temporary, remapped into a second and stored from there; both temporaries
            // must be released through the same element type.
            void* a = d.element->newValue();
            void* b = d.element->newValue();
            d.load(src, a);
            CopyValue(*d.element, b, a, map);
            d.store(dst, b);
            d.element->deleteValue(a);
            d.element->deleteValue(b);
            break;
        }
        default: d.copy(dst, src);
    }
}

// Clones structure and components (without field values), filling `map` original -> clone.
std::unique_ptr<SceneObject> CloneStructure(const SceneObject& src, CloneMap& map, std::vector<std::pair<const Component*, Component*>>& comps) {
    auto dst = SceneObject::CreateDetached(src.Name());
    // Objects are mapped as well as components, so references to either kind can be redirected.
    map[&src] = dst.get();
    dst->SetLayer(src.Layer());
    for (const auto& c : src.Components()) {
        const ClassInfo* cls = ClassRegistry::Of(*c);
        // Creating the copy and copying its fields both need the ClassInfo, so an unreflected
        // component stops the whole clone before anything has been attached to a scene.
        if (!cls) throw InvalidOperationError("Cannot instantiate " + src.Path() + ": component class " + TypeName::FullOf(*c) + " is not reflected.");
        Component* copy;
        const Component& component = *c;
        if (dynamic_cast<const Transform*>(&component)) {
            // A new object already carries a plain Transform, which is reused. The exact typeid
            // test separates it from derived transform classes, which must be added.
            if (typeid(component) == typeid(Transform)) copy = &dst->GetTransform();
            else copy = dst->AddComponent(*cls);  // replaces the transform
        } else {
            copy = dst->AddComponent(*cls);  // detached: no lifecycle runs
        }
        // Set while the copy is still detached, so that CreateAndEnable finds the right flag when
        // the clone is activated.
        if (auto* sb = dynamic_cast<const Behaviour*>(c.get())) static_cast<Behaviour*>(copy)->SetEnabled(sb->Enabled());
        map[c.get()] = copy;
        comps.emplace_back(c.get(), copy);
    }
    for (const auto& child : src.ChildObjects()) {
        auto cc = CloneStructure(*child, map, comps);
        // Covers the descendants only; InstantiatePlaced sets the active state of the clone's
        // root.
        cc->SetActive(child->ActiveSelf());
        World::AdoptChild(*dst, std::move(cc));
    }
    return dst;
}

}  // namespace

void World::AdoptChild(SceneObject& parent, std::unique_ptr<SceneObject> child) {
    child->LinkParent(&parent);
    // Only the child's own scene is set, not that of its descendants. For a clone that goes into a
    // scene, AttachToScene later sets it across the whole tree.
    child->_scene = parent._scene;
    parent._children.push_back(std::move(child));
}

World::World() {
    // The order matters: PersistentScene() is index 0 and ActiveScene() is index 1.
    _scenes.push_back(std::make_unique<Scene>("SurviveSceneLoads"));
    _scenes.push_back(std::make_unique<Scene>("Untitled"));
    g_current = this;
}

World::~World() {
    // Runs while g_current is still set, so destruction hooks can go on using World::Current().
    Shutdown();
    if (g_current == this) g_current = nullptr;
}

World& World::Current() {
    if (!g_current) throw InvalidOperationError("No engine world exists; create an Engine::Runtime first.");
    return *g_current;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes) out.push_back(s.get());
    return out;
}

// ------------------------------------------------------------------ creation

void World::AttachToScene(std::unique_ptr<SceneObject> object, Transform* parent) {
    // Kept because `object` is moved into its owner below: the parent's child list, or the scene's
    // root list when there is no parent.
    SceneObject* raw = object.get();
    Scene* scene = parent ? parent->GetSceneObject().GetScene() : &ActiveScene();
    // A clone arrives with its children, so every node of the tree gets the scene, not just the
    // top one.
    std::function<void(SceneObject*)> setScene = [&](SceneObject* o) {
        o->_scene = scene;
        for (auto& c : o->_children) setScene(c.get());
    };
    setScene(raw);
    raw->LinkParent(parent ? &parent->GetSceneObject() : nullptr);
    if (raw->_parent) raw->_parent->_children.push_back(std::move(object));
    else scene->_roots.push_back(std::move(object));
}

SceneObject* World::CreateObject(std::string name, Transform* parent) {
    if (parent && !Object::Resolve(parent->Id())) throw ArgumentNullError("parent");
    auto o = SceneObject::CreateDetached(std::move(name));
    SceneObject* raw = o.get();
    if (parent && !parent->GetSceneObject().IsInScene()) {
        // A node of a template under construction: stays outside every scene.
        raw->LinkParent(&parent->GetSceneObject());
        raw->_parent->_children.push_back(std::move(o));
        return raw;
    }
    AttachToScene(std::move(o), parent);
    // Comes after linking, because whether the object is active also depends on its ancestors.
    if (raw->ActiveInHierarchy()) Activate(raw);
    return raw;
}

SceneObject* World::Instantiate(const SceneObject* original, Transform* parent) {
    return InstantiatePlaced(original, parent, nullptr, nullptr);
}

SceneObject* World::Instantiate(const SceneObject* original, const Vec3& position, const Quat& rotation, Transform* parent) {
    return InstantiatePlaced(original, parent, &position, &rotation);
}

SceneObject* World::InstantiatePlaced(const SceneObject* original, Transform* parent, const Vec3* position, const Quat* rotation) {
    if (!original || !Object::Resolve(original->Id())) throw ArgumentNullError("original");
    if (parent && !Object::Resolve(parent->Id())) throw ArgumentNullError("parent");
    // Cloning takes two passes. The first creates every object and component and fills the map;
    // only then are fields copied, so a component on the root can refer to one on a child created
    // after it and still be pointed at the copy.
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> comps;
    auto clone = CloneStructure(*original, map, comps);
    clone->SetActive(original->ActiveSelf());
    // The clone is fully wired (fields copied, references remapped) before any hook runs.
    for (auto& [src, dst] : comps) {
        // Not null here, since CloneStructure has already thrown for a class that is not
        // reflected.
        const ClassInfo* cls = ClassRegistry::Of(*src);
        // The accessors are handed the address of the Object base, so both sides are cast to it
        // before they become void pointers.
        for (const FieldInfo* f : cls->AllFields())
            CopyValue(*f->type, f->access(static_cast<Object*>(dst)), f->access(const_cast<Object*>(static_cast<const Object*>(src))), map);
    }
    _lastCloneMap.assign(map.begin(), map.end());
    SceneObject* raw = clone.get();
    // Under a template node the clone joins no scene and none of its hooks run.
    const bool templateParent = parent && !parent->GetSceneObject().IsInScene();
    if (templateParent) AdoptChild(parent->GetSceneObject(), std::move(clone));
    else AttachToScene(std::move(clone), parent);
    // Placed before activation so that WhenCreated sees the final placement.
    if (position) raw->GetTransform().SetPosition(*position);
    if (rotation) raw->GetTransform().SetRotation(*rotation);
    if (!templateParent && raw->ActiveInHierarchy()) Activate(raw);
    return raw;
}

Object* World::CloneFor(const Object* original, SceneObject* clone) const {
    for (auto& [src, dst] : _lastCloneMap)
        if (src == original) return dst;
    (void)clone;
    throw KeyNotFoundError("The cloned component was not found in the clone.");
}

// ------------------------------------------------------------------ lifecycle

void World::Register(Behaviour* b) {
    if (b->_registered) return;
    b->_registered = true;
    ++_liveBehaviours;
    // Bit h of _frameHooks selects list h: 0 is the physics step, 1 the frame, 2 after the frame.
    // A value of 5 (binary 101) enters lists 0 and 2.
    for (int h = 0; h < 3; ++h) {
        if (!(b->_frameHooks & (1 << h))) continue;
        b->_hookIndex[h] = _hooks[h].items.size();
        _hooks[h].items.push_back(b);
        // Must grow together with items, as both share one index. Taking the bit from _idleHooks
        // applies idle settings made before registration.
        _hooks[h].idle.push_back((b->_idleHooks >> h) & 1);
        ++_hooks[h].live;
    }
}

void World::Unregister(Behaviour* b) {
    if (!b->_registered) return;
    b->_registered = false;
    --_liveBehaviours;
    for (int h = 0; h < 3; ++h) {
        HookList& list = _hooks[h];
        const std::size_t i = b->_hookIndex[h];
        // The slot must still hold this behaviour before it is cleared. It becomes a null hole and
        // is not erased, so a running Dispatch and the indices stored in other behaviours stay
        // valid.
        if (i < list.items.size() && list.items[i] == b) {
            list.items[i] = nullptr;
            --list.live;
        }
        // As an unsigned value this is the largest size_t, so the range checks here and in
        // SetHooksIdle reject it.
        b->_hookIndex[h] = static_cast<std::size_t>(-1);
    }
}

void World::SetHooksIdle(Behaviour* b, std::uint8_t hooks, bool idle) {
    for (int h = 0; h < 3; ++h) {
        if (!(hooks & (1 << h))) continue;
        HookList& list = _hooks[h];
        const std::size_t i = b->_hookIndex[h];
        if (i < list.items.size() && list.items[i] == b) list.idle[i] = idle;
    }
}

void Behaviour::SetFrameHooksIdle(std::uint8_t hooks, bool idle) {
    const std::uint8_t before = _idleHooks;
    // Sets or clears just the given bits: 1 with hooks 2 made idle gives 3, and then making hooks
    // 1 active again gives 2. The world is told only when the value changed and the behaviour is
    // registered; otherwise Register picks the bits up later.
    _idleHooks = idle ? (_idleHooks | hooks) : (_idleHooks & ~hooks);
    if (_idleHooks != before && _registered) World::Current().SetHooksIdle(this, hooks, idle);
}

void World::CreateAndEnable(Behaviour* b) {
    if (b->IsDestroyRequested()) return;
    if (!b->_created) {
        // Set before the hook, so that activation triggered from inside WhenCreated does not
        // create the behaviour twice. Registering first lets WhenCreated change its idle hooks
        // with immediate effect on the lists.
        b->_created = true;
        Register(b);
        b->WhenCreated();
    }
    // All conditions are read after WhenCreated, which may have disabled, deactivated or destroyed
    // the behaviour.
    if (b->_enabled && !b->_enabledCalled && !b->IsDestroyRequested() && b->GetSceneObject().ActiveInHierarchy()) {
        b->_enabledCalled = true;
        // _startPending keeps a behaviour that is disabled and enabled again before its start from
        // being queued twice. The queue holds ids because the behaviour may be gone by the time it
        // is read.
        if (!b->_started && !b->_startPending) {
            b->_startPending = true;
            _pendingStarts.push_back(b->Id());
        }
        b->WhenEnabled();
    }
}

void World::Disable(Behaviour* b) {
    // WhenDisabled answers an earlier WhenEnabled only. Clearing the flag before the hook makes a
    // nested call do nothing.
    if (!b->_enabledCalled) return;
    b->_enabledCalled = false;
    b->WhenDisabled();
}

void World::Activate(SceneObject* root) {
    if (!root->ActiveInHierarchy()) return;
    const ObjectId rootId = root->Id();
    // Hooks may add components or children: walk by index and re-check the state at each step.
    for (std::size_t i = 0; i < root->_components.size(); ++i) {
        if (!Object::Resolve(rootId) || !root->ActiveInHierarchy()) return;
        if (auto* b = dynamic_cast<Behaviour*>(root->_components[i].get())) CreateAndEnable(b);
    }
    // Ids are collected first because a child's hooks may move or destroy its siblings.
    std::vector<ObjectId> children;
    for (auto& c : root->_children) children.push_back(c->Id());
    for (ObjectId id : children) {
        auto* child = static_cast<SceneObject*>(Object::Resolve(id));
        // Skips children that were destroyed, moved to another parent or switched off meanwhile. A
        // child that a hook created through CreateObject may already be active; visiting it again
        // is harmless, as the flags in CreateAndEnable stop repeated hooks.
        if (child && child->_parent == root && child->_activeSelf) Activate(child);
    }
}

void World::Deactivate(SceneObject* root) {
    // Needs no test of the active state: Disable ignores behaviours that are not enabled.
    for (std::size_t i = 0; i < root->_components.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(root->_components[i].get())) Disable(b);
    std::vector<ObjectId> children;
    for (auto& c : root->_children) children.push_back(c->Id());
    for (ObjectId id : children) {
        auto* child = static_cast<SceneObject*>(Object::Resolve(id));
        if (child && child->_parent == root) Deactivate(child);
    }
}

void World::RunPendingStarts() {
    // Behaviours enabled by a WhenStarted hook start in the same pass.
    for (std::size_t i = 0; i < _pendingStarts.size(); ++i) {
        auto* b = static_cast<Behaviour*>(Object::Resolve(_pendingStarts[i]));
        if (!b) continue;
        // Cleared before the checks below. A behaviour that was disabled before its start is
        // dropped here, and enabling it again puts it back in the queue.
        b->_startPending = false;
        if (b->_started || !b->_enabledCalled) continue;
        b->_started = true;
        b->WhenStarted();
    }
    _pendingStarts.clear();
}

template <class Call>
void World::Dispatch(HookList& list, Call call) {
    // Behaviours registered during the pass wait for the next one.
    const std::size_t n = list.items.size();
    // Walks by index because a hook may register behaviours and so reallocate the lists. Slots are
    // read afresh at each step, as a hook may also have turned a later one into a null hole.
    for (std::size_t i = 0; i < n; ++i) {
        if (list.idle[i]) continue;
        Behaviour* b = list.items[i];
        if (b && b->_enabledCalled && b->_started) call(b);
    }
}

void World::DispatchPhysicsStep() {
    Dispatch(_hooks[0], [](Behaviour* b) { b->EachPhysicsStep(); });
}

void World::DispatchEachFrame() {
    Dispatch(_hooks[1], [](Behaviour* b) { b->EachFrame(); });
}

void World::DispatchAfterFrame() {
    Dispatch(_hooks[2], [](Behaviour* b) { b->AfterFrame(); });
}

// ------------------------------------------------------------------ destruction

void World::Destroy(Object* object, float delay) {
    if (!object || !Object::Resolve(object->Id())) throw ArgumentNullError("obj");
    if (dynamic_cast<Transform*>(object)) throw InvalidOperationError("A transform cannot be destroyed; destroy its scene object instead.");
    if (delay <= 0) {
        // Without a delay the whole tree is flagged at once, although it lives until the end of
        // the frame. From here on CreateAndEnable runs no more hooks for it.
        std::function<void(Object*)> mark = [&](Object* o) {
            o->_destroyRequested = true;
            if (auto* so = dynamic_cast<SceneObject*>(o)) {
                for (auto& c : so->_components) c->_destroyRequested = true;
                for (auto& c : so->_children) mark(c.get());
            }
        };
        mark(object);
    }
    // A due time of -1 lies before any game time from zero up, so the entry is due at the next
    // EndOfFrame. With a delay of 2.5 at game time 10 it is due at 12.5, and the object stays
    // unmarked until it is destroyed.
    _destroyQueue.push_back({object->Id(), delay > 0 ? Time::GameTime() + delay : -1.0});
}

void World::DestroyImmediate(Object* object) {
    if (!object || !Object::Resolve(object->Id())) throw ArgumentNullError("obj");
    if (auto* so = dynamic_cast<SceneObject*>(object)) DestroyObjectNow(so);
    else if (auto* c = dynamic_cast<Component*>(object)) DestroyComponentNow(c);
    else delete object;
}

void World::RunDestroyHooks(SceneObject* o) {
    for (std::size_t i = 0; i < o->_components.size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(o->_components[i].get())) {
            // Only behaviours that got WhenCreated get WhenDestroyed, and clearing the flag first
            // limits it to one call. Unregister does nothing for those that were never registered.
            if (b->_created) {
                b->_created = false;
                b->WhenDestroyed();
            }
            Unregister(b);
        }
    for (std::size_t i = 0; i < o->_children.size(); ++i) RunDestroyHooks(o->_children[i].get());
}

void World::DestroyObjectNow(SceneObject* o) {
    std::function<void(SceneObject*)> mark = [&](SceneObject* x) {
        x->_destroyRequested = true;
        for (auto& c : x->_components) c->_destroyRequested = true;
        for (auto& c : x->_children) mark(c.get());
    };
    // The phases run in a fixed order: WhenDisabled, marking, WhenDestroyed, listeners, then
    // removal from the owner. The id is resolved again after each phase that runs outside code,
    // because that code may already have destroyed the object.
    const ObjectId id = o->Id();
    if (o->ActiveInHierarchy()) Deactivate(o);
    if (!Object::Resolve(id)) return;
    mark(o);
    RunDestroyHooks(o);
    if (!Object::Resolve(id)) return;
    // Listeners (tasks bound to a behaviour, tweens, ...) run while the whole tree is still intact.
    std::function<void(SceneObject*)> notify = [&](SceneObject* x) {
        // Children are notified before their parent, and components before the object that carries
        // them.
        for (auto& c : x->_children) notify(c.get());
        for (auto& c : x->_components) c->NotifyDestroying();
        x->NotifyDestroying();
    };
    notify(o);
    if (!Object::Resolve(id)) return;
    std::unique_ptr<SceneObject> owned;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& v) {
        // From the back: shutdown and scene loads remove the last root first, which keeps them linear.
        auto it = std::find_if(v.rbegin(), v.rend(), [&](auto& p) { return p.get() == o; });
        if (it != v.rend()) {
            // Moved out before the erase, so the tree is freed when `owned` leaves scope, after
            // the list is consistent again.
            owned = std::move(*it);
            // A reverse iterator's base() points one past its element, so the next one's base is
            // the element itself. With three entries and a match on the last, it.base() is end()
            // and std::next(it).base() is index 2.
            v.erase(std::next(it).base());
        }
    };
    if (o->_parent) take(o->_parent->_children);
    else if (o->_scene) take(o->_scene->_roots);
    // A detached template root is owned by its creator, who deletes it.
}

void World::DestroyComponentNow(Component* c) {
    SceneObject* owner = &c->GetSceneObject();
    // Set before the hooks, so that none of them can get the component enabled again through
    // CreateAndEnable.
    c->_destroyRequested = true;
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        Disable(b);
        if (b->_created) {
            b->_created = false;
            b->WhenDestroyed();
        }
        Unregister(b);
    }
    c->NotifyDestroying();
    auto& v = owner->_components;
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == c; });
    // The owner's list holds the unique_ptr, so this erase frees the component; `c` must not be
    // used afterwards.
    if (it != v.end()) v.erase(it);
}

void World::EndOfFrame(double gameTime) {
    // Destruction hooks may ask for more destruction: loop until no due entry is left.
    for (int round = 0; round < 64; ++round) {
        std::vector<ObjectId> due;
        // Entries not yet due move to the front and due ones to the back, each group in request
        // order. At game time 10, due times -1, 12, 9 become 12 followed by -1, 9.
        auto it = std::stable_partition(_destroyQueue.begin(), _destroyQueue.end(),
                                        [&](const PendingDestroy& d) { return !(d.dueTime <= gameTime); });
        for (auto j = it; j != _destroyQueue.end(); ++j) due.push_back(j->id);
        // The due entries leave the queue before any hook runs, so Destroy can append to it during
        // the loop below.
        _destroyQueue.erase(it, _destroyQueue.end());
        if (due.empty()) break;
        for (ObjectId id : due) {
            Object* o = Object::Resolve(id);
            // An object destroyed along with an earlier entry, such as a child queued next to its
            // parent, no longer resolves and is skipped.
            if (!o) continue;
            if (auto* so = dynamic_cast<SceneObject*>(o)) DestroyObjectNow(so);
            else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
        }
    }
    // Taken out of the member first, so a load requested by a scene loader or a callback waits for
    // the next EndOfFrame.
    auto loads = std::move(_sceneLoads);
    _sceneLoads.clear();
    for (auto& op : loads) {
        try {
            LoadScene(op->sceneName);
        } catch (const std::exception& e) {
            op->failed = true;
            op->error = e.what();
            Log::Error("Scene load of \"" + op->sceneName + "\" failed: " + e.what());
        }
        // Set after a failure too, so callers have to look at `failed` as well. The callbacks run
        // last and see the final state.
        op->isDone = true;
        auto callbacks = std::move(op->onDone);
        for (auto& cb : callbacks) cb();
    }
    for (int h = 0; h < 3; ++h) {
        HookList& list = _hooks[h];
        // Compacts only lists of more than 64 slots with fewer than half in use: 100 slots with 50
        // live stay, with 49 they are packed. This moves slots, so it must not happen while
        // Dispatch walks the list.
        if (list.items.size() <= 64 || list.live * 2 >= list.items.size()) continue;
        std::vector<Behaviour*> packed;
        std::vector<std::uint8_t> idle;
        packed.reserve(list.live);
        idle.reserve(list.live);
        for (std::size_t i = 0; i < list.items.size(); ++i)
            if (Behaviour* b = list.items[i]) {
                // The stored index must follow the behaviour to its new slot, or Unregister and
                // SetHooksIdle would miss it. Creation order is kept.
                b->_hookIndex[h] = packed.size();
                packed.push_back(b);
                idle.push_back(list.idle[i]);
            }
        list.items.swap(packed);
        list.idle.swap(idle);
    }
}

void World::SurviveSceneLoads(SceneObject* object) {
    if (!object || !Object::Resolve(object->Id())) throw ArgumentNullError("target");
    // Scenes own root objects, so the whole tree moves, even when the call names a deep child.
    SceneObject* root = &object->GetTransform().Root()->GetSceneObject();
    if (!root->_scene || root->_scene == &PersistentScene()) return;
    auto& roots = root->_scene->_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == root; });
    // Ownership is taken before the erase, which would otherwise destroy the tree.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    std::function<void(SceneObject*)> setScene = [&](SceneObject* o) {
        o->_scene = &PersistentScene();
        for (auto& c : o->_children) setScene(c.get());
    };
    setScene(root);
    PersistentScene()._roots.push_back(std::move(owned));
}

void World::ForEachActiveObject(const std::function<bool(SceneObject&)>& visit) const {
    std::function<bool(SceneObject&)> walk = [&](SceneObject& o) {
        // An inactive object hides its whole subtree but returns true, so its siblings are still
        // visited. False means the visitor asked to stop, and it passes up through every level.
        if (!o.ActiveSelf()) return true;
        if (!visit(o)) return false;
        for (auto& c : o._children)
            if (!walk(*c)) return false;
        return true;
    };
    // The active scene comes before the persistent one, so FindObjectOfType prefers its objects.
    // The visitor must not add or remove objects, since these loops hold iterators into the root
    // and child lists.
    for (int s : {1, 0})
        for (auto& r : _scenes[s]->_roots)
            if (!walk(*r)) return;
}

// ------------------------------------------------------------------ scenes

void World::LoadScene(const std::string& name) {
    // Checked before anything is destroyed, so a missing loader leaves the current scene intact.
    if (!_sceneLoader) throw InvalidOperationError("No scene loader is set; cannot load \"" + name + "\".");
    Scene& old = ActiveScene();
    while (!old._roots.empty()) DestroyObjectNow(old._roots.back().get());
    // Replaces the scene that `old` refers to, so `old` is invalid from here on. The loader finds
    // the new scene through ActiveScene(); if it throws, that new scene stays active with whatever
    // was built so far.
    _scenes[1] = std::make_unique<Scene>(name);
    _sceneLoader(name, *this);
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = name;
    // The caller and the queue share the operation, so it can be watched until EndOfFrame
    // completes it.
    _sceneLoads.push_back(op);
    return op;
}

void World::Shutdown() {
    // The active scene goes first, while the persistent objects still exist. A second call finds
    // no roots left, so the destructor may follow an explicit shutdown.
    for (int s : {1, 0}) {
        Scene& scene = *_scenes[s];
        while (!scene._roots.empty()) DestroyObjectNow(scene._roots.back().get());
    }
    _destroyQueue.clear();
    _pendingStarts.clear();
}

SceneObject* Instantiate(const SceneObject* original, Transform* parent) { return World::Current().Instantiate(original, parent); }
SceneObject* Instantiate(const SceneObject* original, const Vec3& position, const Quat& rotation, Transform* parent) {
    return World::Current().Instantiate(original, position, rotation, parent);
}
void Destroy(Object* object, float delay) { World::Current().Destroy(object, delay); }

}  // namespace Engine
