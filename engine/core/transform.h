#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace Engine {

class Transform : public Component {
    ENGINE_REFLECTED(Transform)
public:
    Transform* Parent() const { return _parentTransform; }
    /// Moves this object under `parent` (null: to its scene's root). `worldPositionStays` keeps
    /// the world placement; otherwise the local values are kept. A destroyed parent, or one inside
    /// this object's own subtree, is an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    /// Counts the SetParent calls that moved an object, process-wide: answers derived from the
    /// hierarchy's shape can be kept while it is unchanged.
    static std::uint64_t HierarchyVersion();
    std::size_t ChildCount() const;
    Transform* GetChild(std::size_t index) const;
    /// Child transforms in order (a snapshot).
    std::vector<Transform*> Children() const;
    /// The child object named `name`, or a descendant for a "a/b/c" path; nullptr when absent.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* Root() const;

    const Vec3& LocalPosition() const { return _localPosition; }
    const Quat& LocalRotation() const { return _localRotation; }
    const Vec3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vec3& p) { _localPosition = p; }
    void SetLocalRotation(const Quat& r) { _localRotation = r.Normalized(); }
    void SetLocalScale(const Vec3& s) { _localScale = s; }
    Vec3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& deg) { SetLocalRotation(Quat::Euler(deg)); }

    Vec3 Position() const;
    Quat Rotation() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& deg) { SetRotation(Quat::Euler(deg)); }
    /// Product of the scales up the hierarchy (exact without rotated non-uniform parents).
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }
    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    void LookAt(const Vec3& worldTarget, const Vec3& up = Vec3::Up());

    const Mat4& LocalToWorld() const { return CachedWorld().matrix; }
    /// Names the computation of the world placement now in use: it changes whenever the placement
    /// may have changed (this transform's local values, or any parent's), so a reader that kept it
    /// knows from one comparison that the object has not moved.
    std::uint64_t WorldStamp() const { return CachedWorld().stamp; }
    const Mat4& WorldToLocal() const;
    Vec3 TransformPoint(const Vec3& local) const { return LocalToWorld().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(const Vec3& world) const { return WorldToLocal().MultiplyPoint(world); }

    /// A stretch of code that reads world placements and writes no transform (a renderer's gather):
    /// while one lives, a transform checks its cache once and answers every later read in the
    /// stretch from it, instead of walking its parents again for every descendant that reads
    /// through it. Nested stretches join the outer one.
    class ReadOnlyPass {
    public:
        ReadOnlyPass();
        ~ReadOnlyPass();
        ReadOnlyPass(const ReadOnlyPass&) = delete;
        ReadOnlyPass& operator=(const ReadOnlyPass&) = delete;

    private:
        bool _outer;
    };

protected:
    friend class SceneObject;
    Vec3 _localPosition;
    Quat _localRotation;
    Vec3 _localScale = Vec3::One();

private:
    // The world placement, kept while the local values it was made from and the parent's own
    // cache are unchanged. Checked on every read rather than invalidated on writes, so local values
    // written by any path (setters, UI layout, field loading, cloning) are always seen.
    struct WorldCache {
        Mat4 matrix;
        Mat4 inverse;
        Vec3 localPosition;
        Quat localRotation;
        Vec3 localScale;
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        std::uint64_t stamp = 0;  // 0: never computed; otherwise unique to this computation
        std::uint64_t pass = 0;   // the read-only pass that last checked it (0: none)
        bool hasInverse = false;
    };
    const WorldCache& CachedWorld() const;
    mutable WorldCache _world;
    // The parent object's transform, kept by SceneObject::LinkParent and by a transform being
    // replaced: every world-placement read walks up through it.
    Transform* _parentTransform = nullptr;
};

}  // namespace Engine
