/*
 * Fills a world with a fixed demonstration scene: six materials, then a main camera, a light,
 * seven mesh props, a billboard marker and a particle fountain. The props use materials owned by
 * the returned SampleAssets, so the caller has to keep that value while the scene is drawn. Two
 * local lambdas do the repeated work: one creates and names a material, the other creates an
 * object with a mesh renderer and places it.
 */
#include "engine/render/sample_scene.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

namespace Engine {

SampleAssets BuildSampleScene(World& world) {
    SampleAssets assets;
    // The vector owns each material through its own heap allocation, so the returned pointer stays
    // valid when a later push_back moves the elements and when assets goes back to the caller.
    auto material = [&](const char* name, Color c, bool lit = true) {
        assets.materials.push_back(std::make_unique<Material>(c, lit));
        assets.materials.back()->SetName(name);
        return assets.materials.back().get();
    };
    Material* floor = material("Floor", {0.42f, 0.55f, 0.38f, 1});
    Material* red = material("Red", {0.85f, 0.16f, 0.14f, 1});
    Material* blue = material("Blue", {0.18f, 0.38f, 0.85f, 1});
    Material* gold = material("Gold", {0.95f, 0.75f, 0.2f, 1});
    Material* white = material("White", {0.92f, 0.92f, 0.9f, 1});
    Material* glass = material("Glass", {0.5f, 0.85f, 0.95f, 0.45f});

    SceneObject* cam = world.CreateObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->SetMainCamera(true);
    camera->SetFieldOfView(55);
    camera->SetClearColor({0.53f, 0.71f, 0.86f, 1});
    // The position comes before LookAt, because the aim is worked out from where the camera
    // stands.
    cam->GetTransform().SetPosition({0, 5.5f, -8.5f});
    cam->GetTransform().LookAt({0, 0.6f, 1.8f});

    SceneObject* sun = world.CreateObject("Sun");
    sun->AddComponent<Light>()->SetIntensity(0.9f);
    sun->GetTransform().SetEulerAngles({50, -35, 0});

    auto prop = [&](const char* name, PrimitiveType mesh, Material* m, Vec3 pos, Vec3 scale = Vec3::One(), Vec3 euler = {}) {
        SceneObject* o = world.CreateObject(name);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMesh(mesh);
        r->SetMaterial(m);
        o->GetTransform().SetPosition(pos);
        o->GetTransform().SetLocalScale(scale);
        o->GetTransform().SetEulerAngles(euler);
        return o;
    };
    prop("Floor", PrimitiveType::Plane, floor, {0, 0, 4}, {3, 1, 3});
    prop("Cube", PrimitiveType::Cube, red, {-1.6f, 0.6f, 0.4f}, {1.2f, 1.2f, 1.2f}, {0, 30, 0});
    prop("Sphere", PrimitiveType::Sphere, blue, {1.6f, 0.65f, 0.6f}, {1.3f, 1.3f, 1.3f});
    prop("Cylinder", PrimitiveType::Cylinder, gold, {-1.3f, 0.6f, 3.4f}, {0.8f, 0.6f, 0.8f});
    prop("Capsule", PrimitiveType::Capsule, white, {0.9f, 0.4f, 4.2f}, {0.8f, 0.8f, 0.8f}, {0, 30, 90});
    prop("Cone", PrimitiveType::Cone, gold, {2.0f, 0.6f, 3.2f}, {1.0f, 1.2f, 1.0f});
    prop("Glass Cube", PrimitiveType::Cube, glass, {0.1f, 0.5f, -1.6f}, {1, 1, 1}, {0, 45, 0});

    SceneObject* marker = world.CreateObject("Marker");
    auto* sprite = marker->AddComponent<SpriteRenderer>();
    sprite->SetColor({1, 0.95f, 0.3f, 0.9f});
    sprite->SetBillboard(true);
    // Same x and z as the red cube, so the marker hovers above it. No sprite is set, so its 1 x 1
    // quad is scaled to 0.5 x 0.5 units.
    marker->GetTransform().SetPosition({-1.6f, 1.85f, 0.4f});
    marker->GetTransform().SetLocalScale({0.5f, 0.5f, 1});

    SceneObject* fountain = world.CreateObject("Fountain");
    fountain->GetTransform().SetPosition({0, 0.05f, 1.6f});
    auto* ps = fountain->AddComponent<ParticleSystem>();
    ps->SetLooping(true);
    ps->SetDuration(2);
    // At 120 particles a second living 1.6 seconds each, about 192 from the steady rate are alive
    // at once, besides the 30 of a burst.
    ps->SetRateOverTime(120);
    ps->SetBurstCount(30);
    ps->SetStartLifetime(1.6f);
    ps->SetStartSpeed(5.5f);
    ps->SetStartSize(0.28f);
    ps->SetEndSizeFactor(0.4f);
    ps->SetSpreadAngle(18);
    ps->SetGravity(0.6f);
    ps->SetStartColor({1.0f, 0.85f, 0.3f, 1});
    ps->SetEndColor({1.0f, 0.3f, 0.1f, 0});
    return assets;
}

}  // namespace Engine
