#pragma once
// Fixture of the console tests: a 1080x1920 screen with one canvas "HUD" holding a panel of widgets,
// and a console on the test's runtime.
//
//   HUD (canvas, scaler)
//     Panel
//       Play      button, 300x120 at the centre
//       Mute      toggle
//       Locked    button, not interactable
//       Title     text label "Wave 1"
//     Hidden      switched off
//       Resume    button
//     Shop        canvas group that blocks interaction
//       Buy       button

#include "engine/automation/console.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test.h"

namespace AutomationTesting {

class ConsoleTest : public UiTesting::UiTest {
protected:
    ConsoleTest() : console(runtime) {
        Engine::SceneObject* hud = MakeCanvas("HUD");
        Engine::SceneObject* panel = MakeElement("Panel", hud, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        play = AddButton("Play", panel, {0, 0});
        Engine::Image* box = MakeImage("Mute", panel, {0, 400}, {80, 80});
        mute = box->GetSceneObject().AddComponent<Engine::Toggle>();
        locked = AddButton("Locked", panel, {0, -400});
        locked->SetInteractable(false);
        Engine::SceneObject* title = MakeElement("Title", panel, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {600, 100});
        title->AddComponent<Engine::TextLabel>()->SetText("Wave 1");
        Engine::SceneObject* hidden = MakeElement("Hidden", hud, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        resume = AddButton("Resume", hidden, {0, 0});
        hidden->SetActive(false);
        Engine::SceneObject* shop = MakeElement("Shop", hud, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        shop->AddComponent<Engine::CanvasGroup>()->SetInteractable(false);
        buy = AddButton("Buy", shop, {0, 700});
        clicks = play->OnClick().Subscribe([this] { ++playClicks; });
        Frames(1);
    }

    Engine::Button* AddButton(const std::string& name, Engine::SceneObject* parent, Engine::Vec2 at) {
        return MakeImage(name, parent, at, {300, 120})->GetSceneObject().AddComponent<Engine::Button>();
    }

    Engine::Automation::Console console;
    Engine::Button* play = nullptr;
    Engine::Toggle* mute = nullptr;
    Engine::Button* locked = nullptr;
    Engine::Button* resume = nullptr;
    Engine::Button* buy = nullptr;
    int playClicks = 0;
    Engine::Disposable clicks;
};

}  // namespace AutomationTesting
