/*
 * Derives world placement from local values and parent links, looks up children, and moves objects
 * between parents. Matrix reads go through CachedWorld, which checks the parents first and
 * rebuilds only the levels whose inputs changed; Rotation and LossyScale multiply up the chain
 * without it. Setters write local values only, and the next matrix read outside a read-only pass
 * notices the difference. Ownership lies in the child and root lists of SceneObject and Scene, so
 * SetParent moves the owning pointer there, restores the placement and then informs World. The
 * stamps and counters are shared by all transforms without locking.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace Engine {

ENGINE_REFLECT(Transform, "Engine.Transform") {
    r.Field("localPosition", &Transform::_localPosition)
        .Field("localRotation", &Transform::_localRotation)
        .Field("localScale", &Transform::_localScale);
}

std::size_t Transform::ChildCount() const { return _owner->_children.size(); }

Transform* Transform::GetChild(std::size_t index) const {
    if (index >= _owner->_children.size()) throw IndexOutOfRangeError("Transform child index out of bounds.");
    return &_owner->_children[index]->GetTransform();
}

std::vector<Transform*> Transform::Children() const {
    std::vector<Transform*> out;
    for (auto& c : _owner->_children) out.push_back(&c->GetTransform());
    return out;
}

// Descends one name per round, taking the first child that matches, active or not. For "Arm/Hand"
// the slash is at 3, so "Arm" is looked up first, then "Hand" from index 4. An empty path or a
// trailing slash looks for a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    std::size_t start = 0;
    while (cur && start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (auto& c : cur->_owner->_children)
            if (c->Name() == part) { next = &c->GetTransform(); break; }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself, which lets SetParent reject an object as its own parent
// with the same test.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->Parent())
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::Root() const {
    const Transform* t = this;
    while (t->Parent()) t = t->Parent();
    return const_cast<Transform*>(t);
}

namespace {
std::uint64_t gWorldStamp = 0;  // the scene graph lives on the main thread
std::uint64_t gHierarchyVersion = 1;
std::uint64_t gReadOnlyPass = 0;  // the pass now running, 0 outside one
std::uint64_t gReadOnlyPasses = 0;
}  // namespace

Transform::ReadOnlyPass::ReadOnlyPass() : _outer(gReadOnlyPass == 0) {
    // Pass numbers are not reused, so a cache checked in an earlier pass cannot match this one. A
    // nested pass keeps the outer number, and only the outer one clears it.
    if (_outer) gReadOnlyPass = ++gReadOnlyPasses;
}

Transform::ReadOnlyPass::~ReadOnlyPass() {
    if (_outer) gReadOnlyPass = 0;
}

std::uint64_t Transform::HierarchyVersion() { return gHierarchyVersion; }

const Transform::WorldCache& Transform::CachedWorld() const {
    WorldCache& c = _world;
    // Neither parents nor local values are looked at again here, so a transform written after its
    // first read in a pass keeps answering with the old placement until the pass ends.
    if (gReadOnlyPass != 0 && c.pass == gReadOnlyPass) return c;
    c.pass = gReadOnlyPass;
    const Transform* p = Parent();
    const WorldCache* up = p ? &p->CachedWorld() : nullptr;
    const std::uint64_t parentStamp = up ? up->stamp : 0;
    // Say the parent had stamp 7 and moves, getting 12: the child still holds 7 as parentStamp, so
    // it rebuilds and takes 13, which in turn makes its own children rebuild when read.
    if (c.stamp != 0 && c.parent == p && c.parentStamp == parentStamp && c.localPosition == _localPosition &&
        c.localRotation == _localRotation && c.localScale == _localScale)
        return c;
    const Mat4 local = Mat4::TRS(_localPosition, _localRotation, _localScale);
    c.matrix = up ? up->matrix * local : local;
    c.localPosition = _localPosition;
    c.localRotation = _localRotation;
    c.localScale = _localScale;
    c.parent = p;
    c.parentStamp = parentStamp;
    c.stamp = ++gWorldStamp;
    c.hasInverse = false;
    return c;
}

const Mat4& Transform::WorldToLocal() const {
    const WorldCache& c = CachedWorld();
    // The inverse is computed on first demand and lasts until the matrix is rebuilt. c refers to
    // _world itself, so it sees the values written here.
    if (!c.hasInverse) {
        _world.inverse = c.matrix.Inverse();
        _world.hasInverse = true;
    }
    return c.inverse;
}

Vec3 Transform::Position() const {
    const Transform* p = Parent();
    // Needs only the parent's matrix, so reading the position of a moving object does not rebuild
    // its own.
    return p ? p->LocalToWorld().MultiplyPoint(_localPosition) : _localPosition;
}

Quat Transform::Rotation() const {
    // A quaternion product per level costs less than checking the cache and never rebuilds a
    // matrix: objects moved every frame (bots) would otherwise rebuild theirs at every read.
    const Transform* p = Parent();
    return p ? (p->Rotation() * _localRotation).Normalized() : _localRotation;
}

Vec3 Transform::LossyScale() const {
    const Transform* p = Parent();
    return p ? Vec3::Scale(p->LossyScale(), _localScale) : _localScale;
}

void Transform::SetPosition(const Vec3& world) {
    const Transform* p = Parent();
    _localPosition = p ? p->WorldToLocal().MultiplyPoint(world) : world;
}

void Transform::SetRotation(const Quat& world) {
    const Transform* p = Parent();
    // World rotation is parent times local, so the local one is the parent's inverse times world.
    _localRotation = (p ? p->Rotation().Inverse() * world : world).Normalized();
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& up) {
    Vec3 dir = worldTarget - Position();
    // Closer than about 1e-5 units there is no usable direction, and the rotation stays as it was.
    if (dir.SqrLength() < 1e-10f) return;
    SetRotation(Quat::LookRotation(dir, up));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SceneObject* self = _owner;
    if (parent && (!Object::Resolve(parent->Id()) || parent->GetSceneObject().IsDestroyRequested())) throw ArgumentNullError("parent");
    if (parent && parent->IsChildOf(this)) throw InvalidOperationError("Cannot parent " + self->Name() + " under its own descendant " + parent->GetSceneObject().Name() + ".");
    SceneObject* newParent = parent ? &parent->GetSceneObject() : nullptr;
    // Setting the same parent again keeps the sibling order and the hierarchy version.
    if (newParent == self->_parent) return;
    if (newParent && (newParent->_scene == nullptr) != (self->_scene == nullptr))
        throw InvalidOperationError("Cannot move " + self->Name() + " between a template and a scene; instantiate the template instead.");
    if (!newParent && !self->_scene)
        throw InvalidOperationError("A template node cannot become a root; keep it under its template.");

    // Placement and activity depend on the old parent chain, so they are read before it is
    // relinked.
    const Vec3 wp = Position();
    const Quat wr = Rotation();
    const Vec3 ws = LossyScale();
    const bool wasActive = self->ActiveInHierarchy();

    // Take ownership out of the old container.
    std::unique_ptr<SceneObject> owned;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& v) {
        auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == self; });
        if (it != v.end()) { owned = std::move(*it); v.erase(it); }
    };
    if (self->_parent) take(self->_parent->_children);
    else if (self->_scene) take(self->_scene->_roots);
    // A template's root has neither parent nor scene, so no list gave it up. The throw comes
    // before any link has changed.
    if (!owned) throw InvalidOperationError("The root of a template cannot be moved; instantiate the template instead (" + self->Name() + ").");

    Scene* targetScene = newParent ? newParent->_scene : self->_scene;
    self->LinkParent(newParent);
    ++gHierarchyVersion;
    if (newParent) newParent->_children.push_back(std::move(owned));
    else targetScene->_roots.push_back(std::move(owned));
    if (targetScene != self->_scene) {
        // Each descendant stores its own scene pointer, so a move between two scenes must update
        // the whole subtree.
        std::function<void(SceneObject*)> setScene = [&](SceneObject* o) {
            o->_scene = targetScene;
            for (auto& c : o->_children) setScene(c.get());
        };
        setScene(self);
    }

    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const Vec3 ps = parent ? parent->LossyScale() : Vec3::One();
        // A world scale of 2 under a parent scale of 4 gives a local 0.5. Under a parent scale of
        // nearly zero the world scale is kept undivided, which avoids infinities.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        _localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }

    const bool nowActive = self->ActiveInHierarchy();
    // World is told last, so behaviours that it wakes or disables find the object under its new
    // parent with its final placement. A move between two active parents makes no call.
    if (self->_scene && wasActive != nowActive) {
        if (nowActive) World::Current().Activate(self);
        else World::Current().Deactivate(self);
    }
}

}  // namespace Engine
