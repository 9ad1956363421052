#pragma once
// What one frame draws, gathered from the enabled render components without touching GL: per
// camera, the meshes and the camera-facing quads of sprites and particles. A render backend consumes
// it (GL draws it, the recording backend counts it); tests also read it headless.

#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/ui_batch.h"

namespace Engine::Render {

/// Texture id of the built-in round particle picture (never a UiBatch id).
constexpr TextureId kParticleTexture = 0xFFFFFFFFu;

struct MeshDraw {
    PrimitiveType mesh = PrimitiveType::Cube;
    MeshDetail detail = MeshDetail::Full;
    Mat4 model;
    Color color;
    bool lit = true;
};

struct Lighting {
    bool hasLight = false;
    Vec3 direction{0, -1, 0};  ///< the way the light travels, unit length
    Color color;               ///< light colour times intensity
    Color ambient;
};

struct CameraView {
    Mat4 view, projection, viewProjection;
    Vec3 position, right, up, forward;
    Color clearColor;
    CameraClear clear = CameraClear::SolidColor;
    Color clearColorGround;             ///< Gradient clear: the colour below the gradient's start
    std::vector<UiQuad> backdrop;       ///< Gradient clear: bands across the target above its start, in pixels, bottom first
    std::vector<MeshDraw> opaque;       ///< materials with alpha 1
    std::vector<MeshDraw> transparent;  ///< alpha below 1, farthest first
    std::vector<UiQuad> sprites;        ///< world units, in enabling order
    std::vector<UiQuad> particles;      ///< world units, kParticleTexture
};

struct FrameData {
    int width = 0, height = 0;  ///< pixels
    Lighting lighting;
    std::vector<CameraView> cameras;  ///< drawing order
};

/// Fills `out` from the enabled cameras, lights and renderers of the running world, for a target
/// of width x height pixels. Reuses `out`'s storage.
void BuildFrame(FrameData& out, int width, int height, const Color& ambient);

}  // namespace Engine::Render
