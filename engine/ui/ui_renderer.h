#pragma once
// The UI draw pass: one per runtime (Runtime::Service<UiRenderer>(), created with the first canvas).
// In the AfterFrame phase, after the AfterFrame hooks, it lays out every root canvas and submits its
// graphics to the runtime's Render::UiBatch: screen-space canvases as screen quads in drawing order
// (lower sort order first, then hierarchy order), world-space canvases as world quads. The UI owns
// the batch's contents: the pass clears it before submitting, so headless runs without a renderer
// do not grow it.

#include <cstdint>
#include <vector>

#include "engine/ui/canvas_walk.h"
#include "engine/ui/graphic.h"

namespace Engine {

class Runtime;
namespace Render { class UiBatch; }

class UiRenderer {
public:
    explicit UiRenderer(Runtime& runtime);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// What the last pass produced.
    struct Stats {
        int canvases = 0;
        int graphics = 0;
        int screenQuads = 0;
        int worldQuads = 0;
        int screenBatches = 0;  ///< runs of consecutive screen quads sharing a texture
        double seconds = 0;     ///< wall time of the pass
    };
    const Stats& LastStats() const { return _stats; }

    /// Lays out and submits the whole UI now (the AfterFrame handler calls it).
    void Draw();
    /// Whether the AfterFrame handler draws every frame (on by default, so headless tests see the
    /// batch). A headless game (DeviceMode::Headless) has nothing to show and turns it off: layout,
    /// raycasts and Draw() on request keep working.
    void SetAutomaticDraw(bool automatic) { _automatic = automatic; }
    bool AutomaticDraw() const { return _automatic; }

private:
    void Submit();

    Render::UiBatch& _batch;
    bool _automatic = true;
    Stats _stats;
    std::vector<UiElement> _elements;
    std::vector<LocalQuad> _quads;
};

}  // namespace Engine
