#pragma once
// Fixture of the UI tests: a 1080x1920 screen, input applied at the start of each frame, and helpers
// that build canvases and elements and drive the pointer.

#include <string>

#include "engine/platform/input.h"
#include "engine/render/ui_batch.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/engine_test.h"

namespace UiTesting {

class UiTest : public Testing::EngineTest {
protected:
    UiTest() {
        Engine::Input::Reset();
        Engine::Screen::SetSize(1080, 1920);
        Engine::Screen::ResetSafeArea();
        Loop().AddHandler(Engine::FramePhase::Input, [] { Engine::Input::BeginFrame(); });
    }
    ~UiTest() override { Engine::Input::Reset(); }

    /// The runtime's UI batch: what the last UI pass submitted.
    Engine::Render::UiBatch& Batch() { return runtime.Service<Engine::Render::UiBatch>(); }

    /// A screen-space canvas with a scaler (1080x1920 reference, matching the width).
    Engine::SceneObject* MakeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        Engine::SceneObject* o = World().CreateObject(name);
        o->AddComponent<Engine::RectTransform>();
        o->AddComponent<Engine::Canvas>()->SetSortOrder(sortOrder);
        o->AddComponent<Engine::CanvasScaler>();
        return o;
    }
    /// An element with anchors, pivot, anchored position and size delta.
    Engine::SceneObject* MakeElement(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 anchorMin, Engine::Vec2 anchorMax,
                                     Engine::Vec2 pivot, Engine::Vec2 position, Engine::Vec2 sizeDelta) {
        Engine::SceneObject* o = World().CreateObject(name, &parent->GetTransform());
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(position);
        return o;
    }
    /// A centred image of a size at a position relative to the parent's centre.
    Engine::Image* MakeImage(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 position, Engine::Vec2 size) {
        return MakeElement(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size)->AddComponent<Engine::Image>();
    }
    /// A full-size image covering its parent.
    Engine::Image* MakeCover(const std::string& name, Engine::SceneObject* parent) {
        return MakeElement(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})->AddComponent<Engine::Image>();
    }
    static Engine::RectTransform& Rt(Engine::SceneObject* o) { return dynamic_cast<Engine::RectTransform&>(o->GetTransform()); }

    // Pointer 0, one frame per call.
    void Down(Engine::Vec2 p, int id = 0) { Engine::Input::InjectPointer(id, p, true); Frames(1); }
    void MoveTo(Engine::Vec2 p, int id = 0) { Engine::Input::InjectPointerMove(id, p); Frames(1); }
    void Up(Engine::Vec2 p, int id = 0) { Engine::Input::InjectPointer(id, p, false); Frames(1); }
    void Tap(Engine::Vec2 p) { Down(p); Up(p); }
};

}  // namespace UiTesting
