#include "cli/failure_screen.h"

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"

namespace Quorrin::Cli {
namespace {

// A stretched element: anchors as fractions of the parent, then edges moved in by `inset` units
// (left, bottom, right, top).
Engine::SceneObject* Element(Engine::World& world, const char* name, Engine::SceneObject& parent, Engine::Vec2 anchorMin,
                             Engine::Vec2 anchorMax, Engine::Vec4 inset = {}) {
    Engine::SceneObject* o = world.CreateObject(name, &parent.GetTransform());
    auto* rt = o->AddComponent<Engine::RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetOffsetMin({inset.x, inset.y});
    rt->SetOffsetMax({-inset.z, -inset.w});
    return o;
}

Engine::TextLabel* Label(Engine::SceneObject& o, const std::string& text, float size, Engine::Color colour, Engine::TextAlignment alignment) {
    auto* label = o.AddComponent<Engine::TextLabel>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetMinFontSize(size / 2);
    label->SetBestFit(true);
    label->SetWrapping(true);
    label->SetColor(colour);
    label->SetAlignment(alignment);
    return label;
}

}  // namespace

void BuildFailureScreen(Engine::World& world, const std::string& message) {
    // The failed game may be in any state; nothing of it runs on under the message.
    world.Shutdown();
    Engine::SceneObject* root = world.CreateObject("FailureScreen");
    root->AddComponent<Engine::RectTransform>();
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetSortOrder(10000);
    // Laid out for a 1080x1920 portrait screen; other shapes scale between its width and height.
    auto* scaler = root->AddComponent<Engine::CanvasScaler>();
    scaler->SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(0.5f);

    Element(world, "Background", *root, {0, 0}, {1, 1})->AddComponent<Engine::Image>()->SetColor({0.09f, 0.1f, 0.13f, 1});
    Engine::SceneObject* accent = Element(world, "Accent", *root, {0, 1}, {1, 1}, {0, -24, 0, 0});
    accent->AddComponent<Engine::Image>()->SetColor({0.86f, 0.3f, 0.24f, 1});
    Label(*Element(world, "Title", *root, {0, 0.78f}, {1, 0.9f}, {80, 0, 80, 0}), "Quorrin stopped", 88, {1, 0.55f, 0.45f, 1},
          Engine::TextAlignment::MiddleLeft);
    Label(*Element(world, "Message", *root, {0, 0.2f}, {1, 0.76f}, {80, 0, 80, 0}), message, 46, {0.93f, 0.93f, 0.9f, 1},
          Engine::TextAlignment::UpperLeft);
    Label(*Element(world, "Hint", *root, {0, 0.05f}, {1, 0.15f}, {80, 0, 80, 0}), kFailureScreenHint, 40, {0.62f, 0.65f, 0.7f, 1},
          Engine::TextAlignment::MiddleLeft);
}

}  // namespace Quorrin::Cli
