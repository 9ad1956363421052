// Per-frame cost of the UI with 2,000 elements: layout, raycasts and building the draw list.
#include <benchmark/benchmark.h>

#include "engine/core/main_loop.h"
#include "engine/platform/input.h"
#include "engine/render/ui_batch.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/canvas_walk.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_renderer.h"

using namespace Engine;

namespace {

constexpr int kElements = 2000;

/// 40 panels of 49 children (images, every seventh a short label, every fifth a button): 2,000 elements.
struct Scene {
    // Owns the world and therefore everything `canvas` points to.
    Runtime runtime;
    Canvas* canvas = nullptr;
    Scene() {
        Screen::SetSize(1080, 1920);
        SceneObject* root = runtime.GetWorld().CreateObject("Canvas");
        root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        int made = 0;
        // Each pass makes a panel and up to 49 children, 50 elements in all, so the loop ends
        // after 40 panels, exactly filling the grid of 5 columns by 8 rows.
        for (int p = 0; made < kElements; ++p) {
            SceneObject* panel = runtime.GetWorld().CreateObject("Panel", &root->GetTransform());
            auto* pr = panel->AddComponent<RectTransform>();
            // Panel 7 falls in column 2, row 1, and spans 0.4 to 0.6 across and 0.125 to 0.25 in
            // height.
            pr->SetAnchorMin({(p % 5) * 0.2f, (p / 5 % 8) * 0.125f});
            pr->SetAnchorMax({(p % 5) * 0.2f + 0.2f, (p / 5 % 8) * 0.125f + 0.125f});
            pr->SetSizeDelta({-8, -8});
            panel->AddComponent<Image>()->SetColor({0.2f, 0.2f, 0.25f, 1});
            ++made;
            // The children form a 7 by 7 grid inside the panel; `made` is checked here too, so the
            // total cannot pass kElements.
            for (int c = 0; c < 49 && made < kElements; ++c, ++made) {
                SceneObject* e = runtime.GetWorld().CreateObject("E", &panel->GetTransform());
                auto* r = e->AddComponent<RectTransform>();
                r->SetAnchorMin({(c % 7) / 7.0f, (c / 7) / 7.0f});
                r->SetAnchorMax({(c % 7 + 1) / 7.0f, (c / 7 + 1) / 7.0f});
                r->SetSizeDelta({-2, -2});
                // One whole grid column becomes labels, 7 per panel.
                if (c % 7 == 3) {
                    auto* t = e->AddComponent<TextLabel>();
                    t->SetText("x" + std::to_string(c));
                    t->SetFontSize(14);
                } else {
                    e->AddComponent<Image>()->SetColor({1, 1, 1, 0.8f});
                    // Children 10 and 45 are multiples of five but already labels, which leaves 8
                    // buttons per panel and 320 overall.
                    if (c % 5 == 0) e->AddComponent<Button>();
                }
            }
        }
        // Runs one frame before any benchmark starts its timing, so first-frame work is not
        // measured.
        runtime.Loop().StepFrames(1);
    }
};

void BM_Layout(benchmark::State& state) {
    Scene s;
    std::vector<UiElement> elements;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later iterations do not pay for growing it
        // again.
        elements.clear();
        WalkCanvas(*s.canvas, elements);
        benchmark::DoNotOptimize(elements.data());
    }
    state.counters["graphics"] = static_cast<double>(elements.size());
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
    Scene s;
    auto& es = s.runtime.Service<EventSystem>();
    float x = 0;
    for (auto _ : state) {
        // Moves the point 37 pixels a time along one line and back to 3 once past 1070. It never
        // exceeds 1076, so it stays on the 1080 pixel wide screen while crossing all five panel
        // columns.
        x = x > 1070 ? 3 : x + 37;
        benchmark::DoNotOptimize(es.Raycast({x, 977}));
    }
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);

void BM_DrawList(benchmark::State& state) {
    Scene s;
    auto& r = s.runtime.Service<UiRenderer>();
    for (auto _ : state) r.Draw();
    // Both counters describe the last draw only, not a sum over the iterations.
    state.counters["quads"] = r.LastStats().screenQuads;
    state.counters["batches"] = r.LastStats().screenBatches;
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

/// A whole headless frame with a pointer held and moving (events, then the draw pass).
void BM_Frame(benchmark::State& state) {
    Scene s;
    // Input state is static and outlives the scene. It is reset here and again at the end, so a
    // held pointer does not carry over into another benchmark.
    Input::Reset();
    s.runtime.Loop().AddHandler(FramePhase::Input, [] { Input::BeginFrame(); });
    // Pressed once and not released inside the loop, so each move below happens with the pointer
    // down.
    Input::InjectPointer(0, {500, 900}, true);
    float x = 500;
    for (auto _ : state) {
        // Moves 3 pixels a frame and jumps back to 100 after passing 1000, so the position differs
        // in every frame.
        x = x > 1000 ? 100 : x + 3;
        Input::InjectPointerMove(0, {x, 900});
        s.runtime.Loop().RunFrame(1.0f / 60);
    }
    Input::Reset();
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace
