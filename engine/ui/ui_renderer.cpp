/*
 * Gathers the visible graphics of all root canvases into one batch of quads. Draw resets the batch
 * and the statistics, and Submit walks each canvas, lets its graphics produce local quads and
 * moves them into the canvas's world space. The element and quad lists are members, so their
 * storage is reused between canvases and frames.
 */
#include "engine/ui/ui_renderer.h"

#include <chrono>

#include "engine/core/main_loop.h"
#include "engine/render/ui_batch.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"

namespace Engine {

UiRenderer::UiRenderer(Runtime& runtime) : _batch(runtime.Service<Render::UiBatch>()) {
    runtime.Loop().AddHandler(FramePhase::AfterFrame, [this] {
        if (_automatic) Draw();
    });
}

void UiRenderer::Draw() {
    const auto start = std::chrono::steady_clock::now();
    _batch.Clear();
    _stats = {};
    Submit();
    _stats.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void UiRenderer::Submit() {
    auto* es = Runtime::Current().FindService<EventSystem>();
    // Without an event system there are no canvases to list; the batch stays empty, as Draw has
    // already cleared it.
    if (!es) return;
    Render::TextureId lastTexture = 0;
    bool anyScreen = false;
    for (Canvas* canvas : es->RootCanvases()) {
        ++_stats.canvases;
        const bool screen = canvas->RenderMode() == CanvasRenderMode::ScreenSpaceOverlay;
        if (!screen && ShowsNothing(*canvas)) continue;
        _elements.clear();
        WalkCanvas(*canvas, _elements);
        for (const UiElement& e : _elements) {
            ++_stats.graphics;
            Color c = e.graphic->GetColor() * e.graphic->Tint();
            c.a *= e.group.alpha;
            // Fully transparent graphics are counted in the statistics but produce no quads.
            if (c.a <= 0) continue;
            _quads.clear();
            e.graphic->Populate(e.local, c, _quads);
            for (const LocalQuad& q : _quads) {
                Render::UiQuad out;
                out.texture = q.texture;
                for (int i = 0; i < 4; ++i) out.v[i] = {e.toWorld.MultiplyPoint({q.p[i].x, q.p[i].y, 0}), q.uv[i], q.color};
                if (screen) {
                    // Textures 1, 1, 2, 1 make three batches. The flag is needed for the first
                    // quad, whose texture may equal the initial 0.
                    if (!anyScreen || q.texture != lastTexture) ++_stats.screenBatches;
                    anyScreen = true;
                    lastTexture = q.texture;
                    _batch.SubmitScreenQuad(out);
                    ++_stats.screenQuads;
                } else {
                    _batch.SubmitWorldQuad(out);
                    ++_stats.worldQuads;
                }
            }
        }
    }
    // The focus ring goes over every canvas.
    if (auto* navigator = Runtime::Current().FindService<FocusNavigator>()) navigator->SubmitRing(_batch);
}

}  // namespace Engine
