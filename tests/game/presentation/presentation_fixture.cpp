/*
 * Supplies the window templates and the button click behind the presentation fixture. Each
 * template is a detached root that fills its parent and carries the window component, with one
 * button as its child.
 */
#include "tests/game/presentation/presentation_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace Tests::Presentation {

ENGINE_REFLECT(EarlyWindow, "Tests.Presentation.EarlyWindow") { r.Base<Trevalo::Core::UI::UIWindow>(); }
ENGINE_REFLECT(LaterWindow, "Tests.Presentation.LaterWindow") { r.Base<Trevalo::Core::UI::UIWindow>(); }

namespace {
template <class W>
std::unique_ptr<Engine::SceneObject> WindowTemplate(Engine::World& world, const std::string& name) {
    auto root = Engine::SceneObject::CreateDetached(name);
    root->AddComponent<Engine::RectTransform>()->FillParent();
    root->AddComponent<W>();
    Engine::SceneObject* button = world.CreateObject("Button", &root->GetTransform());
    button->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 100});
    button->AddComponent<Engine::Image>();
    button->AddComponent<Engine::Button>();
    return root;
}
}  // namespace

void PresentationTest::AddWindowsWithButtons() {
    _templates.push_back(WindowTemplate<EarlyWindow>(World(), "Early"));
    // The config gets a raw pointer while _templates keeps ownership. Later growth of that vector
    // moves only the unique_ptrs, so the address stays valid. The flag is true for the window
    // loaded at start-up.
    uiConfig->UIEntities.push_back({_templates.back().get(), true});
    _templates.push_back(WindowTemplate<LaterWindow>(World(), "Later"));
    uiConfig->UIEntities.push_back({_templates.back().get(), false});
}

void PresentationTest::ClickButtonOf(Engine::Component& window) {
    auto* button = window.GetComponentInChildren<Engine::Button>();
    // Throwing names the window in the failure, where a null button would crash the test run.
    if (!button) throw Engine::KeyNotFoundError("no active button under " + window.GetSceneObject().Name());
    button->Click();
}

}  // namespace Tests::Presentation
