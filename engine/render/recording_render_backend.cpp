/*
 * Reduces each frame to counts and a triangle total without touching a device. Draw replaces the
 * stats and the kept UI quads every time, while the recorded frames pile up until Clear.
 */
#include "engine/render/recording_render_backend.h"

namespace Engine::Render {

void RecordingRenderBackend::Draw(const FrameData& frame, const UiBatch& batch) {
    RecordedFrame r;
    r.width = frame.width;
    r.height = frame.height;
    r.cameras = static_cast<int>(frame.cameras.size());
    _stats = {};
    auto triangles = [](const std::vector<MeshDraw>& draws) {
        std::int64_t n = 0;
        for (const MeshDraw& d : draws) n += static_cast<std::int64_t>(PrimitiveMesh(d.mesh, d.detail).indices.size() / 3);
        return n;
    };
    for (const CameraView& cam : frame.cameras) {
        // A quad is two triangles. World quads count once per camera because each 3D pass draws
        // them: 2 cameras and 3 quads add 12 triangles, while worldQuads stays 3.
        _stats.triangles += triangles(cam.opaque) + triangles(cam.transparent) + 2 * static_cast<std::int64_t>(cam.sprites.size() + cam.particles.size() + batch.WorldQuads().size());
        r.opaqueMeshes += static_cast<int>(cam.opaque.size());
        r.transparentMeshes += static_cast<int>(cam.transparent.size());
        r.spriteQuads += static_cast<int>(cam.sprites.size());
        r.particleQuads += static_cast<int>(cam.particles.size());
    }
    r.worldQuads = static_cast<int>(batch.WorldQuads().size());
    r.screenQuads = static_cast<int>(batch.ScreenQuads().size());
    _stats.triangles += 2 * static_cast<std::int64_t>(r.screenQuads);
    _frames.push_back(r);
    // Copied, because the renderer clears the batch right after Draw.
    _screen = batch.ScreenQuads();
    _world = batch.WorldQuads();
}

}  // namespace Engine::Render
