// The UI configuration as content: its edit-time check, and a configuration with window and panel
// templates written as JSON driving a manager.
#include <gtest/gtest.h>

#include "engine/assets/content_checker.h"
#include "engine/assets/content_validators.h"
#include "tests/framework/ui/ui_fixture.h"

using namespace Tests::UI;
using Engine::LogLevel;

namespace {

// Checks three entries side by side: a template without a UI entity, a valid window and an entry
// with no template at all. Only the first is an error.
TEST_F(UIManagerTest, TheConfigurationCheckClearsTemplatesWithoutAUIEntity) {
    auto plain = Engine::SceneObject::CreateDetached("Decoration");
    config->UIEntities.push_back({plain.get(), true});
    Entry(Template<WindowA>("Main"), false);
    config->UIEntities.push_back({});
    Engine::ValidationContext context("configs/UIConfig.json");
    Engine::ContentValidators::Run(*config, context);
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"[UIConfig]: Decoration should contain attached UIWindow script."});
    ASSERT_EQ(config->UIEntities.size(), 3u);
    // The entry is emptied in place rather than removed, so the list keeps its length and order
    // and the start-up flag survives.
    EXPECT_FALSE(config->UIEntities[0].Prefab.IsAssigned());
    EXPECT_TRUE(config->UIEntities[0].LoadAtStartUp);
    EXPECT_EQ(config->UIEntities[1].Prefab->Name(), "Main");
    EXPECT_FALSE(config->UIEntities[2].Prefab.IsAssigned());
    // A checked configuration passes again without a message.
    Logged().Clear();
    // The cleared entry now looks like the unassigned one, which passes silently, so a second
    // check finds nothing to fix.
    EXPECT_EQ(config->Validate(), 0);
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

// A window stretched over its parent, as the anchors span 0 to 1 with no extra size. It names its
// panel by asset path, which must match the path the fixture writes. The Play button is the target
// of the click in the last test.
const char* const kMain = R"({
  "name": "Main",
  "components": [
    {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Engine.UI.CanvasGroup"},
    {"type": "Trevalo.Core.UI.UIWindow", "fields": {"_accompanyingPanels": ["asset:templates/ui/Money.json"]}}
  ],
  "children": [
    {"name": "Play", "components": [
      {"type": "Engine.UI.RectTransform", "fields": {"sizeDelta": [300, 120]}},
      {"type": "Engine.UI.Image"},
      {"type": "Engine.UI.Button"}
    ]}
  ]
})";

// The panel that accompanies the window above; its component type is what the test later sees in
// the list of shown panels.
const char* const kMoney = R"({
  "name": "Money",
  "components": [
    {"type": "Engine.UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Trevalo.Core.UI.UIWindowDependentPanel"}
  ]
})";

// Main is not loaded at start-up, so it is first created when opened. Backdrop is the one faulty
// entry, placed between two good ones to show that it does not stop the entry after it.
const char* const kConfig = R"({
  "type": "Trevalo.Core.UI.UIConfig",
  "fields": {
    "UIEntities": [
      {"Prefab": "asset:templates/ui/Main.json", "LoadAtStartUp": false},
      {"Prefab": "asset:templates/ui/Backdrop.json", "LoadAtStartUp": true},
      {"Prefab": "asset:templates/ui/Money.json", "LoadAtStartUp": true}
    ]
  }
})";

// Writes the configuration and the three templates it refers to before each test, so every asset
// path resolves.
class UIContentConfigTest : public UIContentTest {
protected:
    void SetUp() override {
        Write("templates/ui/Main.json", kMain);
        Write("templates/ui/Money.json", kMoney);
        // Valid content that loads, but without a UI entity component. It therefore counts as an
        // entry to fix and not as a load error.
        Write("templates/ui/Backdrop.json", R"({"name": "Backdrop", "components": [{"type": "Engine.UI.RectTransform"}, {"type": "Engine.UI.Image"}]})");
        Write("configs/UIConfig.json", kConfig);
    }
};

TEST_F(UIContentConfigTest, TheContentCheckReportsAndFixesAnEntryWithoutAUIEntity) {
    // Passing false only reports, so the faulty entry is still there for the fixing run below.
    Engine::ContentCheckReport report = Engine::ContentChecker::Run(false);
    EXPECT_EQ(report.Count(Engine::ContentIssue::Kind::LoadError), 0);
    EXPECT_EQ(report.Count(Engine::ContentIssue::Kind::NeedsFix), 1);
    EXPECT_EQ(Logged().Count("[UIConfig]: Backdrop should contain attached UIWindow script."), 1);
    report = Engine::ContentChecker::Run(true);
    EXPECT_EQ(report.Count(Engine::ContentIssue::Kind::Fixed), 1);
    // A fresh run finds nothing, so the fix reached the stored content and not just the loaded
    // object.
    EXPECT_TRUE(Engine::ContentChecker::Run(false).Ok());
}

TEST_F(UIContentConfigTest, AConfigurationFromContentCreatesAndOpensItsWindowWithItsPanel) {
    UIConfig& loaded = Db().Load<UIConfig>("configs/UIConfig.json");
    ASSERT_EQ(loaded.UIEntities.size(), 3u);
    // Drops the fixture's own configuration, leaving the loaded one as the only source of entries.
    config.reset();
    Engine::SceneObject* o = World().CreateObject("UI");
    // Kept inactive until the configuration is set, because the manager reads it when it starts.
    o->SetActive(false);
    o->AddComponent<Engine::RectTransform>();
    o->AddComponent<Engine::Canvas>();
    o->AddComponent<Engine::CanvasScaler>();
    manager = o->AddComponent<UIManager>();
    manager->SetUIConfig(&loaded);
    manager->SetStartFaded(false);
    o->SetActive(true);
    int clicks = 0;
    manager->UiButtonClicked.Subscribe([&] { ++clicks; });
    // Gives the manager time to start and create the start-up entries before the log is read.
    Frames(2);
    // The backdrop, which carries no UI entity, is reported and left out of the registry.
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"[UIManager]: Couldn't create ui entity Backdrop -> Its template carries no UIEntity."});

    // The task is not awaited; the frame below lets the opening finish. The template uses UIWindow
    // itself, so that class is also the key for finding the window.
    UIM::OpenWindow<UIWindow>().Forget();
    Frames(1);
    auto* window = manager->ResolveUIEntity<UIWindow>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(manager->CurrentWindow().Value().Get(), window);
    // The panel was not opened by the test: it is shown because the window lists it. Names gives
    // the class name here, not the object name Money.
    EXPECT_EQ(Names(manager->ShowedPanels()), std::vector<std::string>{"UIWindowDependentPanel"});
    // The window came after the manager registered: its button is bound to UiButtonClicked.
    Click({540, 960});
    EXPECT_EQ(clicks, 1);
    // The button sits on a child object, so the window has to collect buttons from below itself
    // and not only from its own object.
    ASSERT_EQ(window->Buttons().size(), 1u);
    EXPECT_EQ(window->Buttons()[0]->GetSceneObject().Name(), "Play");
}

}  // namespace
