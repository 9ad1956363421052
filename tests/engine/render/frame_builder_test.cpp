/*
 * Checks how the state of a scene becomes the lists a renderer draws from. The fixture keeps one
 * world with a camera; a test adds objects, calls BuildFrame and reads the opaque, transparent,
 * sprite and particle lists, the light, and the mesh division picked for a shape. Tests that
 * compare draws by index rely on opaque draws coming out in the order their renderers were
 * created. The tests of the registry list, of reflection and of the mesh divisions need no world
 * and stand alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/reflection.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/render/frame_data.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_registry.h"
#include "engine/render/sprite_renderer.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Engine;

// The registry's lists keep enabling order through leaves, rejoins and the squeezing of holes:
// the frame's draw order (blended shapes at equal depth, instances within a run) follows it.
TEST(RenderList, KeepsEnablingOrderThroughLeavesRejoinsAndSqueezes) {
    int items[6];
    RenderList<int> list;
    auto order = [&] {
        std::string out;
        for (int* p : list.Items()) out += std::to_string(p - items);
        return out;
    };
    for (int& i : items) list.Add(&i);
    list.Add(&items[2]);  // already in: no second entry
    EXPECT_EQ(order(), "012345");
    list.Remove(&items[1]);
    list.Remove(&items[4]);
    list.Remove(&items[4]);  // not in any more: nothing happens
    EXPECT_EQ(order(), "0235");
    // Rejoining puts an entry at the end, not back in its old place: from 0235, adding 1 gives
    // 02351, dropping 0 gives 2351, adding 4 gives 23514 and dropping 3 gives 2514.
    list.Add(&items[1]);
    list.Remove(&items[0]);
    list.Add(&items[4]);
    list.Remove(&items[3]);
    EXPECT_EQ(order(), "2514");
    list.Remove(&items[5]);
    list.Add(&items[5]);
    EXPECT_EQ(order(), "2145");
}

class FrameBuilderTest : public Testing::EngineTest {
protected:
    // The screen size equals the one Build passes to BuildFrame. The camera keeps its default
    // rotation and looks along +z, so an object at z is z + 10 units in front of it; the pixel
    // sizes below rest on that.
    FrameBuilderTest() {
        Screen::SetSize(100, 200);
        auto* cam = World().CreateObject("Camera");
        cam->GetTransform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
    }
    // The renderer refers to the caller's material and does not keep it alive: a material
    // destroyed early leaves its draws magenta.
    MeshRenderer* Mesh(Material* m, Vec3 pos = {}) {
        auto* o = World().CreateObject("Mesh");
        o->GetTransform().SetPosition(pos);
        auto* r = o->AddComponent<MeshRenderer>();
        r->SetMaterial(m);
        return r;
    }
    // Builds from the world as it stands, without running a frame, so a change shows in the very
    // next call. The colour passed is the ambient light.
    Render::FrameData Build() {
        Render::FrameData f;
        Render::BuildFrame(f, 100, 200, {0.1f, 0.2f, 0.3f, 1});
        return f;
    }
    Camera* camera = nullptr;
    Material red{Color::Red()};
};

TEST_F(FrameBuilderTest, OnlyEnabledRenderersOnActiveObjectsInTheCameraMaskDraw) {
    MeshRenderer* shown = Mesh(&red);
    MeshRenderer* disabled = Mesh(&red);
    MeshRenderer* inactive = Mesh(&red);
    MeshRenderer* masked = Mesh(&red);
    disabled->SetEnabled(false);
    inactive->GetSceneObject().SetActive(false);
    masked->GetSceneObject().SetLayer(5);
    // Clears bit 5 alone, so layer 5 is hidden from this camera. Of the four renderers one passes
    // all three conditions.
    camera->SetCullingMask(~(1 << 5));
    auto f = Build();
    ASSERT_EQ(f.cameras.size(), 1u);
    ASSERT_EQ(f.cameras[0].opaque.size(), 1u);
    EXPECT_EQ(f.cameras[0].opaque[0].color, Color::Red());
    (void)shown;

    camera->SetEnabled(false);
    EXPECT_TRUE(Build().cameras.empty());
}

TEST_F(FrameBuilderTest, DrawsReadTheSharedMaterialAndShowAMissingOneInMagenta) {
    // Held by a pointer so that it can be destroyed while both renderers still refer to it.
    auto material = std::make_unique<Material>(Color{0, 1, 0, 1}, false);
    Mesh(material.get());
    Mesh(material.get());
    // Changed after the renderers took the material, so the draws must read the colour when the
    // frame is built, not when it was assigned.
    material->SetColor({0, 0, 1, 1});
    auto f = Build();
    ASSERT_EQ(f.cameras[0].opaque.size(), 2u);
    for (auto& d : f.cameras[0].opaque) {
        EXPECT_EQ(d.color, (Color{0, 0, 1, 1}));
        EXPECT_FALSE(d.lit);
    }
    material.reset();
    auto g = Build();
    for (auto& d : g.cameras[0].opaque) EXPECT_EQ(d.color, (Color{1, 0, 1, 1}));
}

TEST_F(FrameBuilderTest, BlendedMaterialsDrawAfterOpaqueOnesFarthestFirst) {
    // Alpha 0.5 sends these to the transparent list. The sphere is 11 units from the camera and
    // the cube 15, but the sphere is created first, so creation order alone would give the wrong
    // result.
    Material glass{{1, 1, 1, 0.5f}};
    Mesh(&glass, {0, 0, 1})->SetMesh(PrimitiveType::Sphere);
    Mesh(&glass, {0, 0, 5})->SetMesh(PrimitiveType::Cube);
    Mesh(&red);
    auto f = Build();
    ASSERT_EQ(f.cameras[0].transparent.size(), 2u);
    EXPECT_EQ(f.cameras[0].opaque.size(), 1u);
    EXPECT_EQ(f.cameras[0].transparent[0].mesh, PrimitiveType::Cube);
    EXPECT_EQ(f.cameras[0].transparent[1].mesh, PrimitiveType::Sphere);
}

TEST_F(FrameBuilderTest, TheLightSwitchesOffWithItsObject) {
    auto* sun = World().CreateObject("Sun");
    auto* light = sun->AddComponent<Light>();
    light->SetColor({1, 0.5f, 0.5f, 1});
    light->SetIntensity(2);
    sun->GetTransform().SetEulerAngles({90, 0, 0});  // pointing straight down
    auto f = Build();
    ASSERT_TRUE(f.lighting.hasLight);
    EXPECT_NEAR(f.lighting.direction.y, -1, 1e-5f);
    // The colour is multiplied by the intensity without a clamp to 1: red 1 x 2 gives 2, green 0.5
    // x 2 gives 1, and alpha stays 1.
    EXPECT_EQ(f.lighting.color, (Color{2, 1, 1, 1}));
    EXPECT_EQ(f.lighting.ambient, (Color{0.1f, 0.2f, 0.3f, 1}));
    sun->SetActive(false);
    EXPECT_FALSE(Build().lighting.hasLight);
    EXPECT_EQ(Light::Active(), nullptr);
    sun->SetActive(true);
    EXPECT_EQ(Light::Active(), light);
}

TEST_F(FrameBuilderTest, BillboardSpritesLieInTheViewPlaneAndPlainOnesFollowTheirTransform) {
    camera->GetTransform().SetPosition({3, 4, -6});
    camera->GetTransform().LookAt({0, 0, 0});
    auto* o = World().CreateObject("Sprite");
    o->GetTransform().SetLocalScale({2, 4, 1});
    auto* s = o->AddComponent<SpriteRenderer>();
    s->SetBillboard(true);
    auto f = Build();
    ASSERT_EQ(f.cameras[0].sprites.size(), 1u);
    const Render::UiQuad& q = f.cameras[0].sprites[0];
    Vec3 fwd = camera->GetTransform().Forward();
    // Both edges start at corner 0: corner 3 lies across from it and corner 1 above it. They must
    // come out 2 and 4 long, so turning toward the camera has to keep the object's scale.
    Vec3 across = q.v[3].position - q.v[0].position, up = q.v[1].position - q.v[0].position;
    EXPECT_NEAR(Vec3::Dot(across, fwd), 0, 1e-4f);
    EXPECT_NEAR(Vec3::Dot(up, fwd), 0, 1e-4f);
    EXPECT_NEAR(across.Length(), 2, 1e-4f);
    EXPECT_NEAR(up.Length(), 4, 1e-4f);
    // The lengths and right angles above would also hold for a quad turned upside down; the sign
    // rules that out.
    EXPECT_GT(Vec3::Dot(up, camera->GetTransform().Up()), 0);

    s->SetBillboard(false);
    o->GetTransform().SetEulerAngles({0, 90, 0});
    auto g = Build();
    const Render::UiQuad& p = g.cameras[0].sprites[0];
    Vec3 right = p.v[3].position - p.v[0].position;
    EXPECT_NEAR(right.x, 0, 1e-4f);
    EXPECT_NEAR(right.z, -2, 1e-4f);  // +X turned by a yaw of 90 degrees points along -Z
}

TEST_F(FrameBuilderTest, EveryParticleIsACameraFacingQuadOfItsSize) {
    auto* o = World().CreateObject("Fx");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->SetPlayOnEnable(false);
    ps->SetStartSize(0.5f);
    // No time passes between this and Build, so the particles still have their starting size.
    ps->Emit(3);
    auto f = Build();
    ASSERT_EQ(f.cameras[0].particles.size(), 3u);
    for (auto& q : f.cameras[0].particles) {
        EXPECT_EQ(q.texture, Render::kParticleTexture);
        EXPECT_NEAR(Vec3::Distance(q.v[0].position, q.v[3].position), 0.5f, 1e-5f);
    }
}

TEST(RenderReflection, ComponentsAndAssetsAreReflectedWithTheirFields) {
    struct Case {
        const char* name;
        std::vector<std::string> fields;
    };
    for (const Case& c : {Case{"Engine.Camera", {"clearColor", "orthographic", "fieldOfView", "orthographicSize", "nearClip", "farClip", "isMainCamera"}},
                          Case{"Engine.MeshRenderer", {"mesh", "material"}},
                          Case{"Engine.Material", {"color", "lit"}},
                          Case{"Engine.Light", {"color", "intensity"}},
                          Case{"Engine.SpriteRenderer", {"sprite", "color", "billboard"}},
                          Case{"Engine.Sprite", {"texture", "rect", "pixelsPerUnit"}},
                          Case{"Engine.ParticleSystem", {"duration", "looping", "startLifetime", "startSpeed", "startSize", "startColor",
                                                         "endColor", "gravity", "rateOverTime", "burstCount"}}}) {
        const ClassInfo* info = ClassRegistry::FindByName(c.name);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_TRUE(info->create) << c.name;
        std::vector<std::string> names;
        for (auto* f : info->AllFields()) names.push_back(f->name);
        // Only the listed names must be found; a class may reflect further fields without failing
        // here.
        for (auto& f : c.fields) EXPECT_NE(std::find(names.begin(), names.end(), f), names.end()) << c.name << "." << f;
    }
    EXPECT_EQ(EnumName(PrimitiveType::Capsule), "Capsule");
}

TEST_F(FrameBuilderTest, RoundShapesSmallOnScreenAreDrawnWithFewerSegments) {
    // The camera sits at z = -10 looking along +z; the target is 200 pixels high.
    struct Case { const char* name; PrimitiveType mesh; Vec3 position; float scale; MeshDetail detail; };
    // The pixel figures are radii: at distance 1 a unit covers 100 / tan 30 = 173 pixels, so a
    // sphere of radius 0.5 at distance 10 has 0.5 x 173 / 10 = 8.7. Scale counts too, which lifts
    // the same far sphere at scale 8 to 69 pixels and full detail.
    const Case cases[] = {
        {"far sphere (9 px)", PrimitiveType::Sphere, {0, 0, 0}, 1, MeshDetail::Rough},
        {"middle sphere (17 px)", PrimitiveType::Sphere, {0, 0, -5}, 1, MeshDetail::Coarse},
        {"near sphere (58 px)", PrimitiveType::Sphere, {0, 0, -8.5f}, 1, MeshDetail::Full},
        {"far sphere scaled up", PrimitiveType::Sphere, {0, 0, 0}, 8, MeshDetail::Full},
        {"far capsule (9 px)", PrimitiveType::Capsule, {2, 0, 0}, 1, MeshDetail::Rough},
        {"distant capsule (3 px)", PrimitiveType::Capsule, {2, 0, 20}, 1, MeshDetail::Tiny},
        {"distant sphere (6 px)", PrimitiveType::Sphere, {0, 0, 4.5f}, 1, MeshDetail::Tiny},
        {"near cylinder", PrimitiveType::Cylinder, {0, 0, -8}, 1, MeshDetail::Full},
        {"far cube", PrimitiveType::Cube, {0, 0, 20}, 1, MeshDetail::Full},
    };
    for (const Case& c : cases) {
        MeshRenderer* r = Mesh(&red, c.position);
        r->SetMesh(c.mesh);
        r->GetTransform().SetLocalScale({c.scale, c.scale, c.scale});
    }
    const Render::FrameData f = Build();
    ASSERT_EQ(f.cameras.size(), 1u);
    ASSERT_EQ(f.cameras[0].opaque.size(), std::size(cases));
    // Pairs draws with cases by index, so a change in the order of opaque draws would fail here
    // even with every division right.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(f.cameras[0].opaque[i].detail, cases[i].detail) << cases[i].name;
}

TEST_F(FrameBuilderTest, ALargerTargetTakesTheDivisionsOfAPhoneSizedOne) {
    // The same shapes on a 540x960 target and on targets of twice and three times its density: the
    // thresholds grow with the target, so every shape keeps its division and the triangles stay.
    // The round part's radius decides, not the bounding sphere's: a capsule 2 high is 0.5 across.
    struct Case { const char* name; PrimitiveType mesh; float z; };
    // At 540x960 a unit at distance 1 covers 480 / tan 30 = 831 pixels: the far sphere, 40 units
    // away, has a radius of 0.5 x 831 / 40 = 10 pixels, and the near one, 3 units away, 139.
    const Case cases[] = {
        {"sphere far", PrimitiveType::Sphere, 30},   {"sphere middle", PrimitiveType::Sphere, 2},   {"sphere near", PrimitiveType::Sphere, -7},
        {"capsule far", PrimitiveType::Capsule, 35}, {"capsule near", PrimitiveType::Capsule, -5}, {"capsule middle", PrimitiveType::Capsule, 4},
        {"cone far", PrimitiveType::Cone, 35},       {"sphere distant", PrimitiveType::Sphere, 80},
    };
    for (const Case& c : cases) Mesh(&red, {0, 0, c.z})->SetMesh(c.mesh);
    auto details = [&](int w, int h) {
        Render::FrameData f;
        Render::BuildFrame(f, w, h, {});
        std::vector<MeshDetail> out;
        for (const auto& d : f.cameras.at(0).opaque) out.push_back(d.detail);
        return out;
    };
    const std::vector<MeshDetail> phone = details(540, 960);
    ASSERT_EQ(phone.size(), std::size(cases));
    // The table spans every division, or it would prove nothing.
    for (MeshDetail d : {MeshDetail::Full, MeshDetail::Coarse, MeshDetail::Rough, MeshDetail::Tiny}) EXPECT_NE(std::count(phone.begin(), phone.end(), d), 0) << int(d);
    EXPECT_EQ(details(1080, 1920), phone);
    EXPECT_EQ(details(1620, 2880), phone);
    // On a landscape target just the number of draws is compared, not the divisions.
    EXPECT_EQ(details(1920, 1080).size(), phone.size());

    // Cylinders and cones are cheap in full: above the rough threshold they skip the coarse
    // division (30 pixels in radius at 540x960, where a sphere is coarse).
    Mesh(&red, {0, 0, 4})->SetMesh(PrimitiveType::Cylinder);
    Mesh(&red, {0, 0, 4})->SetMesh(PrimitiveType::Sphere);
    for (auto [w, h] : {std::pair{540, 960}, {1080, 1920}}) {
        const std::vector<MeshDetail> d = details(w, h);
        // The two shapes just added are the last two draws, cylinder before sphere. Both have
        // radius 0.5 at distance 14, so the shape alone makes the difference.
        EXPECT_EQ(d[d.size() - 2], MeshDetail::Full) << w;
        EXPECT_EQ(d[d.size() - 1], MeshDetail::Coarse) << w;
    }
}

TEST_F(FrameBuilderTest, ACrowdOfOneRoundPrimitiveIsHeldToItsTriangleBudgetSmallestFirst) {
    // 600 capsules in rows going away from the camera, 21 to 31 pixels in radius on a 540x960
    // target: each takes the coarse division on its own (256 triangles: 153,600 in all, over the
    // 65,536 one primitive may take).
    for (int i = 0; i < 600; ++i) {
        // Ten rows in depth of 60 capsules, 30 across and two high, from z = -2 to 1.6. The radius
        // is 0.5 x 0.6 = 0.3, which gives 0.3 x 831 / 8 = 31 pixels in the nearest row and 21 in
        // the farthest, 11.6 units away.
        MeshRenderer* r = Mesh(&red, {(float(i % 30) - 14.5f) * 0.14f, float(i / 30 % 2) * 0.5f, -2.0f + float(i / 60) * 0.4f});
        r->SetMesh(PrimitiveType::Capsule);
        r->GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
    }
    Mesh(&red, {0, 0, -9})->SetMesh(PrimitiveType::Sphere);  // another primitive has its own budget
    auto build = [] {
        Render::FrameData f;
        Render::BuildFrame(f, 540, 960, {});
        return f;
    };
    const Render::FrameData f = build();
    ASSERT_EQ(f.cameras.at(0).opaque.size(), 601u);
    std::int64_t capsuleTriangles = 0;
    // Start values beyond any z in the scene, so the first capsule of each kind replaces them.
    // With no coarse capsule at all the order check would pass on them alone, hence the separate
    // count.
    float farthestCoarse = -1e9f, nearestRough = 1e9f;
    int coarse = 0;
    for (const auto& d : f.cameras.at(0).opaque) {
        // Row 3 of the model matrix holds the translation. The capsules share one scale and the
        // camera looks along +z, so a larger z means smaller on screen.
        const float z = d.model.m[3][2];
        if (d.mesh == PrimitiveType::Sphere) {
            EXPECT_EQ(d.detail, MeshDetail::Full) << "the near sphere";
            continue;
        }
        ASSERT_NE(d.detail, MeshDetail::Full);
        capsuleTriangles += std::int64_t(PrimitiveMesh(d.mesh, d.detail).indices.size() / 3);
        if (d.detail == MeshDetail::Coarse) {
            ++coarse;
            farthestCoarse = std::max(farthestCoarse, z);
        } else {
            nearestRough = std::min(nearestRough, z);
        }
    }
    EXPECT_LE(capsuleTriangles, 65536);
    // Stepping one capsule down from 256 triangles frees fewer than 256. If stepping stops as soon
    // as the sum fits, the sum before the last step was still over 65,536, so the final one stays
    // above 65,280.
    EXPECT_GT(capsuleTriangles, 65536 - 256) << "no more stepped down than the budget needs";
    EXPECT_GT(coarse, 0) << "the largest capsules keep their division";
    // Equality is allowed because 60 capsules share each z, so the cut may fall inside a row.
    EXPECT_LE(farthestCoarse, nearestRough) << "the smallest on screen step down first";

    // Past what the tiniest division can hold, everything is tiny and nothing is dropped.
    for (int i = 0; i < 1500; ++i) Mesh(&red, {float(i % 30 - 15) * 0.3f, -1, 8.0f + float(i / 30) * 0.2f})->SetMesh(PrimitiveType::Capsule);
    const Render::FrameData g = build();
    int capsules = 0;
    for (const auto& d : g.cameras.at(0).opaque)
        if (d.mesh == PrimitiveType::Capsule) {
            ++capsules;
            EXPECT_EQ(d.detail, MeshDetail::Tiny);
        }
    // 600 + 1500. The budget comes to about 31 triangles for each of them; exceeding it must not
    // remove draws.
    EXPECT_EQ(capsules, 2100);
}

TEST_F(FrameBuilderTest, MeshesWhollyOutsideTheViewAreNotDrawn) {
    // The camera at z = -10 looks along +z with the default 60 degree field and far plane 1000.
    struct Case { const char* name; PrimitiveType mesh; Vec3 position; bool drawn; };
    // At distance 10 the view reaches 10 x tan 30 = 5.77 down and, on a target half as wide as
    // high, 2.89 to the side. The sphere centred at 3.3 reaches in to 2.8. The floor at y = -8 is
    // below the view at its centre, but its far edge at z = 5 is 15 units away, where the view
    // reaches 8.66 down.
    const Case cases[] = {
        {"in front", PrimitiveType::Sphere, {0, 0, 0}, true},
        {"behind the camera", PrimitiveType::Sphere, {0, 0, -12}, false},
        {"far to the right", PrimitiveType::Cube, {40, 0, 0}, false},
        {"beyond the far plane", PrimitiveType::Cube, {0, 0, 1200}, false},
        {"centre off screen, edge on it", PrimitiveType::Sphere, {3.3f, 0, 0}, true},
        {"a floor reaching into the view", PrimitiveType::Plane, {0, -8, 0}, true},
    };
    for (const Case& c : cases) Mesh(&red, c.position)->SetMesh(c.mesh);
    const Render::FrameData f = Build();
    ASSERT_EQ(f.cameras.size(), 1u);
    std::vector<Vec3> drawn;
    for (const auto& d : f.cameras[0].opaque) drawn.push_back({d.model.m[3][0], d.model.m[3][1], d.model.m[3][2]});
    // Positions serve as identities here, so no two cases may share one.
    for (const Case& c : cases) EXPECT_EQ(std::count(drawn.begin(), drawn.end(), c.position) == 1, c.drawn) << c.name;
}

TEST(PrimitiveMeshDetail, LowerDetailsOfRoundShapesHaveFewerTrianglesAndTheSameBounds) {
    for (PrimitiveType t : {PrimitiveType::Sphere, PrimitiveType::Cylinder, PrimitiveType::Capsule, PrimitiveType::Cone}) {
        SCOPED_TRACE(static_cast<int>(t));
        const MeshData& full = PrimitiveMesh(t);
        for (MeshDetail lower : {MeshDetail::Coarse, MeshDetail::Rough}) {
            // Relies on the enum running from finest to coarsest without gaps: Coarse is compared
            // with Full, and Rough with Coarse.
            const MeshData& finer = PrimitiveMesh(t, static_cast<MeshDetail>(static_cast<int>(lower) - 1));
            const MeshData& m = PrimitiveMesh(t, lower);
            // In whole numbers this means at most half the finer count: 48 indices against 96
            // pass, 51 do not.
            EXPECT_LT(m.indices.size() * 2, finer.indices.size() + 1);
            EXPECT_EQ(m.boundsMin, full.boundsMin);
            EXPECT_EQ(m.boundsMax, full.boundsMax);
        }
        // Six segments cannot reach both across-axes: the tiny division lies inside the bounds.
        const MeshData& tiny = PrimitiveMesh(t, MeshDetail::Tiny);
        EXPECT_LT(tiny.indices.size(), PrimitiveMesh(t, MeshDetail::Rough).indices.size());
        for (int a = 0; a < 3; ++a) {
            // Indexing from x reads y and z as the next floats, so the vector's members must stay
            // adjacent and in that order. With a corner on one axis, six steps of 60 degrees miss
            // the other by 30, reaching only 0.5 x cos 30 = 0.433 there.
            EXPECT_GE((&tiny.boundsMin.x)[a], (&full.boundsMin.x)[a] - 1e-6f);
            EXPECT_LE((&tiny.boundsMax.x)[a], (&full.boundsMax.x)[a] + 1e-6f);
        }
        EXPECT_FLOAT_EQ(tiny.boundsMax.y, full.boundsMax.y);
    }
    // A cube has no round part to simplify, so a lower detail must give the same triangles.
    EXPECT_EQ(PrimitiveMesh(PrimitiveType::Cube, MeshDetail::Rough).indices, PrimitiveMesh(PrimitiveType::Cube).indices);
    EXPECT_THROW(PrimitiveMesh(PrimitiveType::Sphere, MeshDetail::Count), ArgumentOutOfRangeError);
}

TEST_F(FrameBuilderTest, InstantiateKeepsTheMaterialShared) {
    MeshRenderer* original = Mesh(&red);
    original->SetMesh(PrimitiveType::Cone);
    auto* clone = World().Instantiate(&original->GetSceneObject());
    auto* copy = clone->GetComponent<MeshRenderer>();
    // Compares pointers, not colours: recolouring the one material must reach the clone too.
    EXPECT_EQ(copy->GetMaterial(), &red);
    EXPECT_EQ(copy->Mesh(), PrimitiveType::Cone);
}

}  // namespace
