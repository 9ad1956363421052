/*
 * Builds and tears down scene objects, and turns changes of the active switch or of a behaviour's
 * enabled flag into calls on the current World. The constructor puts a Transform in slot 0, and
 * later code follows _transform without a null check. Both ways of adding a component end in
 * Attach, which sets owner and transform pointers before World hears of a behaviour. An object
 * without a scene counts as inactive in the hierarchy, so on templates these calls change stored
 * state only.
 */
#include "engine/core/scene_object.h"

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/core/world.h"

namespace Engine {

SceneObject::SceneObject(std::string name) {
    SetName(std::move(name));
    auto t = std::make_unique<Transform>();
    // Wired by hand because Attach reads the current _transform, which is still null here.
    t->_owner = this;
    _transform = t.get();
    t->Component::_transform = _transform;
    _components.push_back(std::move(t));
}

SceneObject::~SceneObject() {
    // Children first, then components, so that no destructor sees a half-deleted parent.
    _children.clear();
    while (!_components.empty()) _components.pop_back();
}

std::unique_ptr<SceneObject> SceneObject::CreateDetached(std::string name) {
    return std::make_unique<SceneObject>(std::move(name));
}

bool SceneObject::ActiveSelfChain() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

bool SceneObject::ActiveInHierarchy() const { return _scene && ActiveSelfChain(); }

void SceneObject::SetActive(bool active) {
    ++_activeWrites;
    if (_activeSelf == active) return;
    // Comparing the whole chain before and after means that switching a child under an inactive
    // parent only stores the flag: both answers are false.
    const bool was = ActiveInHierarchy();
    _activeSelf = active;
    const bool now = ActiveInHierarchy();
    if (!_scene || was == now) return;
    if (now) World::Current().Activate(this);
    else World::Current().Deactivate(this);
}

void SceneObject::LinkParent(SceneObject* parent) {
    _parent = parent;
    _transform->_parentTransform = parent ? parent->_transform : nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_owner = this;
    if (auto* t = dynamic_cast<Transform*>(raw)) {
        // A specialised transform (a rectangle transform) takes over the placement of the old one.
        t->_localPosition = _transform->_localPosition;
        t->_localRotation = _transform->_localRotation;
        t->_localScale = _transform->_localScale;
        t->_parentTransform = _transform->_parentTransform;
        // This assignment destroys the old transform, so its values and parent link are copied out
        // above, and the pointers to it held by the object, its components and its children are
        // rewritten below.
        _components[0] = std::move(c);
        _transform = t;
        for (auto& component : _components) component->Component::_transform = t;
        for (auto& child : _children) child->_transform->_parentTransform = t;
        return;
    }
    raw->Component::_transform = _transform;
    _components.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw); b && ActiveInHierarchy()) World::Current().CreateAndEnable(b);
}

Component* SceneObject::AddComponent(const ClassInfo& cls) {
    if (!cls.create) throw InvalidOperationError("Cannot create a component of abstract class " + cls.fullName + ".");
    std::unique_ptr<Object> o(cls.create());
    auto* c = dynamic_cast<Component*>(o.get());
    if (!c) throw InvalidOperationError(cls.fullName + " is not a component class.");
    // Set before Attach, which may create and enable the behaviour at once.
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->_frameHooks = cls.frameHooks;
    o.release();
    Attach(std::unique_ptr<Component>(c));
    return c;
}

std::string SceneObject::Path() const {
    std::string p = Name();
    // Built from the leaf upward: "C", then "B/C", then "A/B/C".
    for (const SceneObject* o = _parent; o; o = o->_parent) p = o->Name() + "/" + p;
    return p;
}

Scene::~Scene() = default;


void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_owner || !_owner->ActiveInHierarchy() || IsDestroyRequested()) return;
    if (enabled) World::Current().CreateAndEnable(this);
    else World::Current().Disable(this);
}

}  // namespace Engine
