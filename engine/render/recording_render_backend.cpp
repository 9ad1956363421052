#include "engine/render/recording_render_backend.h"

namespace Engine::Render {

void RecordingRenderBackend::Draw(const FrameData& frame, const UiBatch& batch) {
    RecordedFrame r;
    r.width = frame.width;
    r.height = frame.height;
    r.cameras = static_cast<int>(frame.cameras.size());
    for (const CameraView& cam : frame.cameras) {
        r.opaqueMeshes += static_cast<int>(cam.opaque.size());
        r.transparentMeshes += static_cast<int>(cam.transparent.size());
        r.spriteQuads += static_cast<int>(cam.sprites.size());
        r.particleQuads += static_cast<int>(cam.particles.size());
    }
    r.worldQuads = static_cast<int>(batch.WorldQuads().size());
    r.screenQuads = static_cast<int>(batch.ScreenQuads().size());
    _frames.push_back(r);
    _screen = batch.ScreenQuads();
    _world = batch.WorldQuads();
}

}  // namespace Engine::Render
