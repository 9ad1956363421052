#pragma once
// Fixture of the UI manager tests: a 1080x1920 screen with input applied each frame, window and panel
// classes that journal their hooks, templates built in code (or JSON in a temporary content folder),
// and a manager placed the way a scene places it (canvas, scaler, manager on one object).

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/async/awaitables.h"
#include "engine/platform/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/ui/ui_manager.h"
#include "framework/ui/uim.h"
#include "tests/support/engine_test.h"

namespace Tests::UI {

using namespace Trevalo::Core::UI;

/// Every hook call of every probe, as "<class>:<hook>", in call order.
std::vector<std::string>& Journal();

/// Journals its hooks; its creation, show and hide animations last the given seconds of game time.
/// It binds its own handler to each of its buttons in OnCreation, as real windows do.
template <class Kind>
class Probe : public Kind {
public:
    float creationSeconds = 0;
    float showSeconds = 0;
    float hideSeconds = 0;
    int ownClicks = 0;

protected:
    void Note(const char* hook) const { Journal().push_back(Engine::TypeName::ShortOf(*this) + ":" + hook); }
    Engine::Task<> OnCreation() override {
        Note("creation");
        for (Engine::Button* b : this->GetSceneObject().template GetComponentsInChildren<Engine::Button>(true))
            _own.Add(b->OnClick().Subscribe([this] { ++ownClicks; }));
        if (creationSeconds > 0) co_await Engine::Delay(creationSeconds);
    }
    void OnShowBegin() override { Note("showBegin"); }
    Engine::Task<> ShowAnimation() override {
        Note("showAnimation");
        if (showSeconds > 0) co_await Engine::Delay(showSeconds);
    }
    void OnShowEnd() override { Note("showEnd"); }
    void OnHideBegin() override { Note("hideBegin"); }
    Engine::Task<> HideAnimation() override {
        Note("hideAnimation");
        if (hideSeconds > 0) co_await Engine::Delay(hideSeconds);
    }
    void OnHideEnd() override { Note("hideEnd"); }

private:
    Engine::SubscriptionBag _own;
};

#define UI_TEST_PROBE(Name, Kind)      \
    class Name : public Probe<Kind> { \
        ENGINE_REFLECTED(Name)         \
    };
UI_TEST_PROBE(WindowA, UIWindow)
UI_TEST_PROBE(WindowB, UIWindow)
UI_TEST_PROBE(WindowC, UIWindow)
UI_TEST_PROBE(WindowD, UIWindow)
UI_TEST_PROBE(DependentOne, UIWindowDependentPanel)
UI_TEST_PROBE(DependentTwo, UIWindowDependentPanel)
UI_TEST_PROBE(SelfPanel, UISelfDependentPanel)
UI_TEST_PROBE(PopUp, UIPopUpPanel)
UI_TEST_PROBE(PlainPanel, UIPanel)
UI_TEST_PROBE(NeverRegistered, UIWindow)
#undef UI_TEST_PROBE

class UIManagerTest : public Testing::EngineTest {
protected:
    UIManagerTest();
    ~UIManagerTest() override;

    /// A screen-filling template carrying a T, owned by the test.
    template <class T>
    T* Template(const std::string& name, bool active = true) {
        auto root = Engine::SceneObject::CreateDetached(name);
        root->SetActive(active);
        auto* rect = root->AddComponent<Engine::RectTransform>();
        rect->FillParent();
        T* entity = root->AddComponent<T>();
        _templates.push_back(std::move(root));
        return entity;
    }
    /// A button child (an image and a button, 200x100 at the centre) of a template.
    Engine::Button* AddButton(Engine::Component* entity, const std::string& name, bool active = true);
    /// Appends an entry to the configuration used by Place().
    void Entry(Engine::Component* entity, bool loadAtStartUp) { config->UIEntities.push_back({&entity->GetSceneObject(), loadAtStartUp}); }

    /// The manager's object: canvas, scaler and manager, created active.
    UIManager* Place(bool withConfig = true, bool startFaded = false, bool logEnabled = true, Engine::Color fadeColor = Engine::Color::Black());

    /// The registered entity of class T (fails the test when missing).
    template <class T>
    T& Registered() {
        T* e = manager->ResolveUIEntity<T>();
        if (!e) throw Engine::KeyNotFoundError("not registered: " + Engine::TypeName::Full<T>());
        return *e;
    }
    /// The name of the parent of an entity's scene object.
    static std::string ParentName(const UIEntity& e) { return e.GetSceneObject().Parent() ? e.GetSceneObject().Parent()->Name() : "(root)"; }
    /// Journal lines that start with `prefix`.
    static std::vector<std::string> JournalOf(const std::string& prefix);
    static std::vector<std::string> Names(const std::vector<UIPanel*>& panels);
    static std::vector<std::string> Names(const std::vector<UIWindow*>& windows);
    std::vector<std::string> Lines(Engine::LogLevel level) { return Logged().Texts(level); }

    // Pointer 0, one frame per call.
    void Click(Engine::Vec2 p);

    std::unique_ptr<UIConfig> config = std::make_unique<UIConfig>();
    UIManager* manager = nullptr;

private:
    std::vector<std::unique_ptr<Engine::SceneObject>> _templates;
};

/// The same, with a temporary content folder for JSON fixtures.
class UIContentTest : public UIManagerTest {
protected:
    UIContentTest();
    ~UIContentTest() override;
    void Write(const std::string& path, const std::string& text);
    Engine::AssetDatabase& Db() { return runtime.Service<Engine::AssetDatabase>(); }
    std::filesystem::path root;

private:
    std::filesystem::path _tmp;
};

}  // namespace Tests::UI
