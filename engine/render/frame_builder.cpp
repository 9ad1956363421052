#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/scene_object.h"
#include "engine/render/frame_data.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite_renderer.h"

namespace Engine::Render {
namespace {

const Color kMissingMaterial{1, 0, 1, 1};

bool Visible(const Camera& cam, const Component& c) {
    int layer = c.GetSceneObject().Layer();
    return layer < 0 || layer > 31 || (cam.CullingMask() & (1 << layer)) != 0;
}

// Round shapes at most this many pixels in radius on screen are drawn with fewer segments: the edge
// of a 16-segment outline strays from the true circle by under 2% of its radius, an 8-segment one
// by under 8%, a 6-segment one by under 14%, all below a pixel at these sizes on a target whose
// short side is kReferenceShortSide pixels or less. A larger target is a denser screen of the same
// size in the hand, so the thresholds grow with it: a shape takes the same division at every
// resolution and a 1080x1920 frame draws the triangles of a 540x960 one.
constexpr float kCoarseRadiusPixels = 40;
constexpr float kRoughRadiusPixels = 12;
constexpr float kTinyRadiusPixels = 6;
constexpr float kReferenceShortSide = 540;

// Cylinders and cones cost less in full (128 and 64 triangles) than a sphere does coarse: above
// the rough threshold they take the full division, so the large ones (the tower) stay as round as
// the target can show.
bool FullIsCheap(PrimitiveType type) { return type == PrimitiveType::Cylinder || type == PrimitiveType::Cone; }

// The most triangles one round primitive may take in a camera's view. Past it the smallest shapes
// on screen step down a division until the primitive fits, the tiny division being the floor:
// a crowd of thousands then costs what a few hundred did instead of growing with every detail level.
constexpr std::int64_t kTrianglesPerPrimitive = 65536;

bool IsRound(PrimitiveType type) {
    return type == PrimitiveType::Sphere || type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule || type == PrimitiveType::Cone;
}

// Radius of the unit primitive's round cross-section: what the outline's segments approximate.
float RoundRadius(PrimitiveType type) { return IsRound(type) ? 0.5f : 0.0f; }

// Radius of the sphere around the origin that holds the unit primitive.
float BoundingRadius(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere: return 0.5f;
        case PrimitiveType::Cylinder:
        case PrimitiveType::Capsule: return 1.12f;  // 2 high, 1 across
        case PrimitiveType::Cone: return 0.71f;
        case PrimitiveType::Cube: return 0.87f;
        case PrimitiveType::Plane: return 7.08f;  // 10 x 10
        case PrimitiveType::Quad: return 0.71f;
        case PrimitiveType::Count: break;
    }
    return 0;
}

// The draw's bounding sphere in world units, and its largest axis scale.
void Bounds(const MeshDraw& d, Vec3& centre, float& radius, float& scale) {
    scale = 0;
    for (int c = 0; c < 3; ++c) scale = std::max(scale, std::sqrt(d.model.m[c][0] * d.model.m[c][0] + d.model.m[c][1] * d.model.m[c][1] + d.model.m[c][2] * d.model.m[c][2]));
    centre = {d.model.m[3][0], d.model.m[3][1], d.model.m[3][2]};
    radius = BoundingRadius(d.mesh) * scale;
}

// The six planes of the camera's view volume, facing inward, from its view-projection matrix.
struct ViewVolume {
    Vec4 planes[6];
    explicit ViewVolume(const Mat4& vp) {
        auto row = [&](int i) { return Vec4{vp.m[0][i], vp.m[1][i], vp.m[2][i], vp.m[3][i]}; };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        auto plane = [](const Vec4& a, const Vec4& b, float sign) {
            Vec4 p{a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z, a.w + sign * b.w};
            const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            return len > 0 ? Vec4{p.x / len, p.y / len, p.z / len, p.w / len} : p;
        };
        planes[0] = plane(r3, r0, 1), planes[1] = plane(r3, r0, -1);
        planes[2] = plane(r3, r1, 1), planes[3] = plane(r3, r1, -1);
        planes[4] = plane(r3, r2, 1), planes[5] = plane(r3, r2, -1);
    }
    bool Touches(const Vec3& c, float radius) const {
        for (const Vec4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -radius) return false;
        return true;
    }
};

// The on-screen radius in pixels of a round draw's cross-section, or a negative number when the
// shape reaches the eye. `centre` and `scale`: the draw's position and largest axis scale.
float RadiusPixels(const MeshDraw& d, const Vec3& centre, float scale, const CameraView& v, int heightPixels) {
    const Vec3 rim = centre + v.up * (RoundRadius(d.mesh) * scale);
    const Vec4 a = v.viewProjection * Vec4{centre.x, centre.y, centre.z, 1};
    const Vec4 b = v.viewProjection * Vec4{rim.x, rim.y, rim.z, 1};
    if (a.w <= 1e-6f || b.w <= 1e-6f) return -1;  // at or behind the eye
    return std::fabs(b.y / b.w - a.y / a.w) * 0.5f * static_cast<float>(heightPixels);
}

MeshDetail DetailFor(PrimitiveType type, float radiusPixels, float thresholdScale) {
    if (radiusPixels < 0) return MeshDetail::Full;
    if (radiusPixels <= kTinyRadiusPixels * thresholdScale) return MeshDetail::Tiny;
    if (radiusPixels <= kRoughRadiusPixels * thresholdScale) return MeshDetail::Rough;
    if (FullIsCheap(type)) return MeshDetail::Full;
    return radiusPixels <= kCoarseRadiusPixels * thresholdScale ? MeshDetail::Coarse : MeshDetail::Full;
}

std::int64_t Triangles(const MeshDraw& d) { return static_cast<std::int64_t>(PrimitiveMesh(d.mesh, d.detail).indices.size() / 3); }

// A round draw of one camera: where it sits in its list and how large it is on screen.
struct RoundDraw {
    std::vector<MeshDraw>* list;
    std::size_t index;
    float radiusPixels;
};

// Steps the smallest shapes of each round primitive down until it fits kTrianglesPerPrimitive.
void HoldTriangleBudget(std::vector<RoundDraw>& round) {
    std::int64_t totals[static_cast<int>(PrimitiveType::Count)] = {};
    for (const RoundDraw& r : round) totals[static_cast<int>((*r.list)[r.index].mesh)] += Triangles((*r.list)[r.index]);
    if (std::none_of(std::begin(totals), std::end(totals), [](std::int64_t t) { return t > kTrianglesPerPrimitive; })) return;
    std::stable_sort(round.begin(), round.end(), [](const RoundDraw& a, const RoundDraw& b) { return a.radiusPixels < b.radiusPixels; });
    for (PrimitiveType type : {PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule, PrimitiveType::Cone}) {
        std::int64_t& total = totals[static_cast<int>(type)];
        // Full shapes step to Coarse first, then Coarse ones to Rough, then Rough ones to Tiny,
        // smallest first each time.
        for (MeshDetail from : {MeshDetail::Full, MeshDetail::Coarse, MeshDetail::Rough}) {
            for (const RoundDraw& r : round) {
                if (total <= kTrianglesPerPrimitive) break;
                MeshDraw& d = (*r.list)[r.index];
                if (d.mesh != type || d.detail != from) continue;
                total -= Triangles(d);
                d.detail = static_cast<MeshDetail>(static_cast<int>(from) + 1);
                total += Triangles(d);
            }
        }
    }
}

UiQuad Quad(const Vec3& centre, const Vec3& halfRight, const Vec3& halfUp, const Vec4& uv, const Color& color, TextureId texture) {
    UiQuad q;
    q.texture = texture;
    // Corners bottom-left, top-left, top-right, bottom-right; v grows downward the picture.
    q.v[0] = {centre - halfRight - halfUp, {uv.x, uv.w}, color};
    q.v[1] = {centre - halfRight + halfUp, {uv.x, uv.y}, color};
    q.v[2] = {centre + halfRight + halfUp, {uv.z, uv.y}, color};
    q.v[3] = {centre + halfRight - halfUp, {uv.z, uv.w}, color};
    return q;
}

void AddSprites(CameraView& view, const Camera& cam) {
    for (SpriteRenderer* s : RenderRegistry::Get().sprites.Items()) {
        if (!Visible(cam, *s)) continue;
        const Transform& t = s->GetTransform();
        const Sprite* sprite = s->GetSprite();
        Vec2 size = s->Size();
        Vec4 uv = sprite ? sprite->Uv() : Vec4{0, 0, 1, 1};
        TextureId tex = sprite ? sprite->Texture() : 0;
        Vec3 scale = t.LossyScale();
        Vec3 right, up;
        if (s->Billboard()) {
            right = view.right * (size.x * scale.x * 0.5f);
            up = view.up * (size.y * scale.y * 0.5f);
        } else {
            Mat4 m = t.LocalToWorld();
            right = m.MultiplyVector({size.x * 0.5f, 0, 0});
            up = m.MultiplyVector({0, size.y * 0.5f, 0});
        }
        Color c = s->GetColor();
        view.sprites.push_back(Quad(t.Position(), right, up, uv, c, tex));
    }
}

void AddParticles(CameraView& view, const Camera& cam) {
    for (ParticleSystem* ps : RenderRegistry::Get().particles.Items()) {
        if (!Visible(cam, *ps)) continue;
        for (const Particle& p : ps->GetParticles()) {
            float h = p.size * 0.5f;
            view.particles.push_back(Quad(p.position, view.right * h, view.up * h, {0, 0, 1, 1}, p.color, kParticleTexture));
        }
    }
}

// A vertical gradient as horizontal bands of one colour each (quads carry one colour; at this many
// bands the steps stay below what the eye separates on a sky), from `start` of the height up.
void AddBackdrop(CameraView& v, const Color& bottom, const Color& top, float start, int width, int height) {
    constexpr int kBands = 48;
    const float w = static_cast<float>(width), h = static_cast<float>(height), y0 = h * start;
    auto band = [&](float from, float to, const Color& c) {
        UiQuad q;
        q.v[0] = {{0, from, 0}, {0, 1}, c};
        q.v[1] = {{0, to, 0}, {0, 0}, c};
        q.v[2] = {{w, to, 0}, {1, 0}, c};
        q.v[3] = {{w, from, 0}, {1, 1}, c};
        v.backdrop.push_back(q);
    };
    // Below the start the backend clears to the ground colour: no quad to fill there.
    for (int i = 0; i < kBands; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / kBands;
        const Color c{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t, bottom.b + (top.b - bottom.b) * t, 1};
        band(y0 + (h - y0) * static_cast<float>(i) / kBands, y0 + (h - y0) * static_cast<float>(i + 1) / kBands, c);
    }
}

}  // namespace

void BuildFrame(FrameData& out, int width, int height, const Color& ambient) {
    // Thousands of renderers read their placement through shared parents (a bot's parts through
    // the bot, the bot through the level); each parent is checked once.
    const Transform::ReadOnlyPass readOnly;
    out.width = width;
    out.height = height;
    const RenderRegistry& reg = RenderRegistry::Get();

    out.lighting = {};
    out.lighting.ambient = ambient;
    if (Light* l = Light::Active()) {
        out.lighting.hasLight = true;
        out.lighting.direction = l->Direction();
        Color c = l->GetColor();
        float k = l->Intensity();
        out.lighting.color = {c.r * k, c.g * k, c.b * k, 1};
    }

    const float thresholdScale = std::max(1.0f, static_cast<float>(std::min(width, height)) / kReferenceShortSide);
    static std::vector<RoundDraw> round;  // reused: the renderer gathers one frame at a time
    std::vector<Camera*> cams = Camera::AllCameras();
    out.cameras.resize(cams.size());
    for (std::size_t i = 0; i < cams.size(); ++i) {
        const Camera& cam = *cams[i];
        CameraView& v = out.cameras[i];
        const Transform& ct = cam.GetTransform();
        v.view = cam.ViewMatrix();
        v.projection = cam.ProjectionMatrix();
        v.viewProjection = v.projection * v.view;
        v.position = ct.Position();
        Quat r = ct.Rotation();
        v.right = r * Vec3::Right();
        v.up = r * Vec3::Up();
        v.forward = r * Vec3::Forward();
        v.clearColor = cam.ClearColor();
        v.clear = cam.ClearMode();
        v.backdrop.clear();
        v.clearColorGround = cam.ClearColorGround();
        if (v.clear == CameraClear::Gradient) AddBackdrop(v, cam.ClearColorBottom(), cam.ClearColor(), cam.ClearGradientStart(), width, height);
        v.opaque.clear();
        v.transparent.clear();
        v.sprites.clear();
        v.particles.clear();

        const ViewVolume volume(v.viewProjection);
        round.clear();
        for (MeshRenderer* mr : reg.meshes.Items()) {
            if (!Visible(cam, *mr)) continue;
            const Material* m = mr->GetMaterial();
            const Color color = mr->HasColorOverride() ? mr->ColorOverride() : m ? m->GetColor() : kMissingMaterial;
            MeshDraw d{mr->Mesh(), MeshDetail::Full, mr->GetTransform().LocalToWorld(), color, m ? m->IsLit() : false};
            Vec3 centre;
            float radius = 0, scale = 0;
            Bounds(d, centre, radius, scale);
            if (!volume.Touches(centre, radius)) continue;  // wholly outside the view
            std::vector<MeshDraw>& list = d.color.a < 1 ? v.transparent : v.opaque;
            if (IsRound(d.mesh)) {
                const float pixels = RadiusPixels(d, centre, scale, v, height);
                d.detail = DetailFor(d.mesh, pixels, thresholdScale);
                round.push_back({&list, list.size(), pixels < 0 ? std::numeric_limits<float>::max() : pixels});
            }
            list.push_back(d);
        }
        HoldTriangleBudget(round);
        auto depth = [&](const MeshDraw& d) { return Vec3::Dot(Vec3{d.model.m[3][0], d.model.m[3][1], d.model.m[3][2]} - v.position, v.forward); };
        std::stable_sort(v.transparent.begin(), v.transparent.end(), [&](const MeshDraw& a, const MeshDraw& b) { return depth(a) > depth(b); });
        AddSprites(v, cam);
        AddParticles(v, cam);
    }
}

}  // namespace Engine::Render
