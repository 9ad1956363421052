#pragma once
// Shared set-up of the presentation tests: editor fields set the way content sets them (through the
// reflected field list, so a field that is not declared fails the test), and the player data manager
// over the test's key-value store.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/ui_config.h"
#include "framework/ui/ui_manager.h"
#include "game/config/mdata.h"
#include "tests/support/engine_test.h"

namespace Engine {
class Button;
}

namespace Tests::Presentation {

/// A window created while the UI manager is being created (its buttons are never bound) and one
/// created a step later (its active buttons fire UiButtonClicked).
class EarlyWindow : public Trevalo::Core::UI::UIWindow {
    ENGINE_REFLECTED(EarlyWindow)
};
class LaterWindow : public Trevalo::Core::UI::UIWindow {
    ENGINE_REFLECTED(LaterWindow)
};

/// Assigns a serialized field by name, as content loading would. Throws when the class does not
/// declare the field or the field holds another type.
template <class F>
void SetField(Engine::Object& object, std::string_view name, const F& value) {
    const Engine::ClassInfo* cls = Engine::ClassRegistry::Of(object);
    if (!cls) throw Engine::KeyNotFoundError("class not reflected: " + Engine::TypeName::FullOf(object));
    for (const Engine::FieldInfo* field : cls->AllFields()) {
        if (field->name != name) continue;
        if (field->type->cpp != typeid(F)) throw Engine::InvalidOperationError("field " + std::string(name) + " is a " + field->type->name);
        *static_cast<F*>(field->access(static_cast<Engine::Object*>(&object))) = value;
        return;
    }
    throw Engine::KeyNotFoundError("no serialized field " + std::string(name) + " in " + cls->fullName);
}

class PresentationTest : public Testing::EngineTest {
protected:
    PresentationTest() { Engine::RegisterReflected<EarlyWindow, LaterWindow>(); }
    /// A new inactive object: components added to it wait for Activate() to be created and enabled.
    Engine::SceneObject* Inactive(const std::string& name) {
        Engine::SceneObject* o = World().CreateObject(name);
        o->SetActive(false);
        return o;
    }
    /// The player data manager, registered on the next frame; `stored` keys are written first.
    Oskerra::Quorrin::AppManagers::MData* Data() {
        if (!_data) _data = World().CreateObject("MData")->AddComponent<Oskerra::Quorrin::AppManagers::MData>();
        return _data;
    }
    /// The UI manager over `uiConfig`, placed as a scene places it (canvas, scaler and manager on one
    /// object); it registers as soon as it is enabled.
    Trevalo::Core::UI::UIManager* UI() {
        if (_ui) return _ui;
        Engine::SceneObject* o = Inactive("UI");
        o->AddComponent<Engine::RectTransform>();
        o->AddComponent<Engine::Canvas>();
        o->AddComponent<Engine::CanvasScaler>();
        _ui = o->AddComponent<Trevalo::Core::UI::UIManager>();
        _ui->SetUIConfig(uiConfig.get());
        _ui->SetStartFaded(false);
        o->SetActive(true);
        return _ui;
    }
    /// Adds EarlyWindow (loaded at start-up) and LaterWindow, each with one button, to `uiConfig`;
    /// call before UI().
    void AddWindowsWithButtons();
    /// After UI() and a few frames: opens the registered window of class W and clicks its button.
    template <class W>
    void OpenAndClick() {
        W* window = UI()->template ResolveUIEntity<W>();
        if (!window) throw Engine::KeyNotFoundError("window not registered: " + Engine::TypeName::Full<W>());
        UI()->OpenWindow(window).Forget();
        Frames(1);
        ClickButtonOf(*window);
    }
    Engine::KeyValueStore& Store() { return Engine::KeyValueStore::Current(); }
    std::vector<std::string> Errors() { return Logged().Texts(Engine::LogLevel::Error); }

    std::unique_ptr<Trevalo::Core::UI::UIConfig> uiConfig = std::make_unique<Trevalo::Core::UI::UIConfig>();

private:
    void ClickButtonOf(Engine::Component& window);
    std::vector<std::unique_ptr<Engine::SceneObject>> _templates;
    Trevalo::Core::UI::UIManager* _ui = nullptr;
    Oskerra::Quorrin::AppManagers::MData* _data = nullptr;
};

}  // namespace Tests::Presentation
