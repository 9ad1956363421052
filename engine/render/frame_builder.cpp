#include <algorithm>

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

}  // namespace

void BuildFrame(FrameData& out, int width, int height, const Color& ambient) {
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
        v.opaque.clear();
        v.transparent.clear();
        v.sprites.clear();
        v.particles.clear();

        for (MeshRenderer* mr : reg.meshes.Items()) {
            if (!Visible(cam, *mr)) continue;
            const Material* m = mr->GetMaterial();
            MeshDraw d{mr->Mesh(), mr->GetTransform().LocalToWorld(), m ? m->GetColor() : kMissingMaterial, m ? m->IsLit() : false};
            (d.color.a < 1 ? v.transparent : v.opaque).push_back(d);
        }
        auto depth = [&](const MeshDraw& d) { return Vec3::Dot(Vec3{d.model.m[3][0], d.model.m[3][1], d.model.m[3][2]} - v.position, v.forward); };
        std::stable_sort(v.transparent.begin(), v.transparent.end(), [&](const MeshDraw& a, const MeshDraw& b) { return depth(a) > depth(b); });
        AddSprites(v, cam);
        AddParticles(v, cam);
    }
}

}  // namespace Engine::Render
