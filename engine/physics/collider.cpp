/*
 * Keeps physics bodies in step with their colliders. A setter checks and stores its value, then
 * ShapeChanged marks the object owning the body: that of the nearest enabled RigidBody at or above
 * the collider, or else the collider's own. Marking only queues the object, and the world rebuilds
 * it at its next flush, so several changes before then cost one rebuild.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"

namespace Engine {

ENGINE_REFLECT(Collider, "Engine.Collider") {
    r.Field("_center", &Collider::_center).Field("_isTrigger", &Collider::_isTrigger).Abstract();
}
ENGINE_REFLECT(BoxCollider, "Engine.BoxCollider") { r.Base<Collider>().Field("_size", &BoxCollider::_size); }
ENGINE_REFLECT(SphereCollider, "Engine.SphereCollider") { r.Base<Collider>().Field("_radius", &SphereCollider::_radius); }
ENGINE_REFLECT(CapsuleCollider, "Engine.CapsuleCollider") {
    r.Base<Collider>().Field("_radius", &CapsuleCollider::_radius).Field("_height", &CapsuleCollider::_height);
}

RigidBody* Collider::AttachedRigidBody() const {
    for (const SceneObject* o = &GetSceneObject(); o; o = o->Parent())
        for (auto* rb : o->GetComponents<RigidBody>())
            if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::ShapeChanged() {
    // A disabled collider is in no body; its stored values are picked up when WhenEnabled marks
    // it.
    if (!IsActiveAndEnabled()) return;
    PhysicsWorld* world = PhysicsWorld::TryCurrent();
    if (!world) return;
    RigidBody* rb = AttachedRigidBody();
    world->MarkDirty(rb ? rb->GetSceneObject() : GetSceneObject());
}

void Collider::WhenEnabled() {
    // Asks for the world first, since ShapeChanged only looks for an existing one and gives up
    // without it.
    PhysicsWorld::Current();
    ShapeChanged();
}

void Collider::WhenDisabled() {
    PhysicsWorld* world = PhysicsWorld::TryCurrent();
    if (!world) return;
    // Mark both: the body above (if any is still enabled) and a static body of this object.
    if (RigidBody* rb = AttachedRigidBody()) world->MarkDirty(rb->GetSceneObject());
    world->MarkDirty(GetSceneObject());
}

void Collider::SetCenter(const Vec3& center) {
    _center = center;
    ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == _isTrigger) return;
    _isTrigger = trigger;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& size) {
    // Written as a negation so that NaN is refused too; the old size stays when this throws.
    if (!(size.x > 0 && size.y > 0 && size.z > 0)) throw ArgumentOutOfRangeError("size", "every edge must be positive");
    _size = size;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!(radius > 0)) throw ArgumentOutOfRangeError("radius", "must be positive");
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!(radius > 0)) throw ArgumentOutOfRangeError("radius", "must be positive");
    // The height is not adjusted here. The world clamps the straight part at zero when it builds
    // the shape: at unit scale, radius 1.5 with height 2 gives a ball 3 high.
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!(height > 0)) throw ArgumentOutOfRangeError("height", "must be positive");
    _height = height;
    ShapeChanged();
}

}  // namespace Engine
