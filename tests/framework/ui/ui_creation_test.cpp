// UI manager creation: the order in which configured entities are instantiated and registered, the
// display hierarchy, the start state of the fade layer, logging, and which buttons entities bind.
#include <gtest/gtest.h>

#include <regex>

#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "tests/framework/ui/ui_fixture.h"

using namespace Tests::UI;
using Engine::LogLevel;

namespace {

struct Stamp {
    std::string name;
    long frame;
    bool operator==(const Stamp&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Stamp& s) { return os << s.name << "@" << s.frame; }

/// The "instantiated" or "registered" lines, with frame numbers relative to `origin`.
std::vector<Stamp> Stamps(const std::vector<std::string>& infos, const std::string& what, long origin) {
    const std::regex line(R"(^\[UIManager\]: (\w+) => )" + what + R"( at [0-9.e+-]+ -> frame = (\d+)$)");
    std::vector<Stamp> out;
    std::smatch m;
    for (const auto& text : infos)
        if (std::regex_match(text, m, line)) out.push_back({m[1], std::stol(m[2]) - origin});
    return out;
}

class UICreationTest : public UIManagerTest {};

// Creates WindowA..WindowD from templates A..D with the given start-up flags and returns the frames
// (relative to the manager's creation frame) of their "instantiated" and "registered" lines.
class UICreationOrderTest : public UIManagerTest, public ::testing::WithParamInterface<std::pair<std::vector<bool>, std::vector<Stamp>>> {};

TEST_P(UICreationOrderTest, StartUpEntriesComeInTheCreationFrameAndLaterOnesOneUpdateStepApart) {
    const auto& [atStartUp, expected] = GetParam();
    Entry(Template<WindowA>("A"), atStartUp[0]);
    Entry(Template<WindowB>("B"), atStartUp[1]);
    Entry(Template<WindowC>("C"), atStartUp[2]);
    Entry(Template<WindowD>("D"), atStartUp[3]);
    const long origin = static_cast<long>(Engine::Time::FrameCount());
    Place();
    Frames(5);
    EXPECT_EQ(Stamps(Lines(LogLevel::Info), "instantiated", origin), expected);
    // OnCreation completes at once, so each entity registers right after its instantiation.
    EXPECT_EQ(Stamps(Lines(LogLevel::Info), "registered", origin), expected);
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

INSTANTIATE_TEST_SUITE_P(Configurations, UICreationOrderTest,
                         ::testing::Values(std::make_pair(std::vector<bool>{true, false, true, false}, std::vector<Stamp>{{"A", 0}, {"C", 0}, {"B", 1}, {"D", 2}}),
                                           // Without start-up entries the first one still comes during the creation.
                                           std::make_pair(std::vector<bool>{false, false, false, false},
                                                          std::vector<Stamp>{{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}})));

TEST_F(UICreationTest, AnEntityWithASlowPreparationRegistersWhenItsOnCreationCompletes) {
    Template<WindowA>("Fast");
    WindowB* slow = Template<WindowB>("Slow");
    slow->creationSeconds = 2;
    Entry(slow, false);
    EXPECT_EQ(UIM::ResolveUIEntity<WindowB>(), nullptr);
    EXPECT_EQ(Lines(LogLevel::Error), std::vector<std::string>{"[MUI]: Action failed. UI Manager is not initialized yet."});
    Place();
    Frames(1);
    ASSERT_EQ(Stamps(Lines(LogLevel::Info), "instantiated", 0).size(), 1u);
    Seconds(1.9f);
    EXPECT_EQ(UIM::ResolveUIEntity<WindowB>(), nullptr);
    EXPECT_TRUE(Stamps(Lines(LogLevel::Info), "registered", 0).empty());
    Seconds(0.2f);
    EXPECT_NE(UIM::ResolveUIEntity<WindowB>(), nullptr);
    EXPECT_EQ(Stamps(Lines(LogLevel::Info), "registered", 0).size(), 1u);
    EXPECT_EQ(Logged().Count(LogLevel::Error), 1);  // only the facade's, from before the manager existed
}

TEST_F(UICreationTest, EntitiesAreParentedByTheirKindUnderLayeredElementParents) {
    Entry(Template<WindowA>("A"), true);
    Entry(Template<DependentOne>("Dependent"), true);
    Entry(Template<SelfPanel>("Self"), false);
    Entry(Template<PopUp>("PopUp"), true);
    Entry(Template<PlainPanel>("Plain"), false);
    Place();
    Frames(3);
    const struct {
        UIEntity* entity;
        const char* parent;
    } cases[] = {
        {&Registered<WindowA>(), "Windows"},           {&Registered<DependentOne>(), "WindowDependentPanels"},
        {&Registered<SelfPanel>(), "SelfDependentPanels"}, {&Registered<PopUp>(), "PopUpPanels"},
        {&Registered<PlainPanel>(), "DefaultParent"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParentName(*c.entity), c.parent) << Engine::TypeName::ShortOf(*c.entity);

    std::vector<std::string> children;
    for (Engine::Transform* t : manager->GetTransform().Children()) {
        children.push_back(t->GetSceneObject().Name());
        EXPECT_EQ(t->GetSceneObject().Layer(), UIManager::UI_LAYER);
        auto* rect = dynamic_cast<Engine::RectTransform*>(t);
        ASSERT_NE(rect, nullptr);
        EXPECT_EQ(rect->AnchorMin(), Engine::Vec2(0, 0));
        EXPECT_EQ(rect->AnchorMax(), Engine::Vec2(1, 1));
        EXPECT_EQ(rect->OffsetMin(), Engine::Vec2(0, 0));
        EXPECT_EQ(rect->OffsetMax(), Engine::Vec2(0, 0));
    }
    EXPECT_EQ(children, (std::vector<std::string>{"DefaultParent", "Windows", "WindowDependentPanels", "SelfDependentPanels", "PopUpPanels", "FadeImage"}));
    // Every registered entity waits hidden.
    for (const auto& c : cases) EXPECT_FALSE(c.entity->GetSceneObject().ActiveSelf());
}

TEST_F(UICreationTest, AStartFadedManagerCoversTheScreenInItsStartColourAndCatchesThePointer) {
    Entry(Template<WindowA>("A"), true);
    Place(true, /*startFaded=*/true, true, {0.2f, 0.4f, 0.6f, 0.1f});
    EXPECT_EQ(manager->FadeAlpha(), 1.0f);
    EXPECT_EQ(manager->FadeColor(), (Engine::Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_TRUE(manager->FadeCatchesInput());
    Frames(1);
    Engine::Graphic* hit = runtime.Service<Engine::EventSystem>().Raycast({540, 960});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetSceneObject().Name(), "FadeImage");
}

TEST_F(UICreationTest, AManagerThatStartsUncoveredLetsThePointerThrough) {
    Place(true, /*startFaded=*/false);
    Frames(1);
    EXPECT_EQ(manager->FadeAlpha(), 0.0f);
    EXPECT_FALSE(manager->FadeCatchesInput());
    EXPECT_EQ(runtime.Service<Engine::EventSystem>().Raycast({540, 960}), nullptr);
}

TEST_F(UICreationTest, WithLoggingOffOnlyWarningsAndErrorsAreWritten) {
    Entry(Template<WindowA>("A"), true);
    Entry(Template<WindowA>("Twin"), false);  // a second entity of the same class
    Entry(Template<WindowB>("B"), false);
    Place(true, false, /*logEnabled=*/false);
    Frames(3);
    manager->CloseCurrentWindow().Forget();
    EXPECT_TRUE(Lines(LogLevel::Info).empty()) << Lines(LogLevel::Info).front();
    EXPECT_EQ(Lines(LogLevel::Error),
              std::vector<std::string>{"[UIManager]: Couldn't register ui entity Tests.UI.WindowA -> Another instance of this entity is already registered."});
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"[UIManager]: Nothing to close. There is no open window."});
    // The duplicate is destroyed; the first stays registered.
    EXPECT_EQ(Registered<WindowA>().GetSceneObject().Name(), "A");
    std::vector<std::string> left;
    for (Engine::Transform* t : manager->ParentOfKind(typeid(UIWindow))->Children()) left.push_back(t->GetSceneObject().Name());
    EXPECT_EQ(left, (std::vector<std::string>{"A", "B"}));
}

TEST_F(UICreationTest, WithoutAConfigurationTheManagerRemovesItselfAndTheFacadeFindsNothing) {
    Place(/*withConfig=*/false);
    Engine::SceneObject& object = manager->GetSceneObject();
    EXPECT_EQ(Lines(LogLevel::Error), (std::vector<std::string>{"[UIManager]: UIConfig should be stated!", "[UIManager]: Self destructed."}));
    Frames(1);
    EXPECT_EQ(World().FindObjectOfType<UIManager>(), nullptr);
    EXPECT_TRUE(object.GetTransform().Children().empty());
    Logged().Clear();
    UIM::HideAllUI();
    UIM::SetFadeColor(Engine::Color::Red());
    EXPECT_EQ(Logged().Count("[MUI]: Action failed. UI Manager is not initialized yet."), 2);
}

// A window loaded at start-up is prepared before the manager registers: its creation finds no active
// button. A later window, and one whose template is inactive (created at its first show), binds the
// buttons active at its creation.
TEST_F(UICreationTest, OnlyEntitiesCreatedAfterTheManagerRegisteredBindTheirButtons) {
    WindowA* early = Template<WindowA>("Early");
    AddButton(early, "Play");
    WindowB* later = Template<WindowB>("Later");
    AddButton(later, "Play");
    AddButton(later, "Hidden", /*active=*/false);
    WindowC* dormant = Template<WindowC>("Dormant", /*active=*/false);
    AddButton(dormant, "Play");
    Entry(early, true);
    Entry(later, false);
    Entry(dormant, false);
    Place();
    int uiClicks = 0;
    manager->UiButtonClicked.Subscribe([&] { ++uiClicks; });
    Frames(3);

    const struct {
        UIWindow* window;
        int ownClicksBefore;
        int uiClicksAfterClick;
        std::size_t collected;
    } cases[] = {
        {&Registered<WindowA>(), 0, 0, 0},
        {&Registered<WindowB>(), 0, 1, 1},
        {&Registered<WindowC>(), 0, 2, 1},
    };
    for (const auto& c : cases) {
        manager->OpenWindow(c.window).Forget();
        Frames(1);
        Click({540, 960});  // the centre of the window: its "Play" button
        EXPECT_EQ(c.window->Buttons().size(), c.collected) << Engine::TypeName::ShortOf(*c.window);
        EXPECT_EQ(uiClicks, c.uiClicksAfterClick) << Engine::TypeName::ShortOf(*c.window);
    }
    // Their own handlers ran for every click.
    EXPECT_EQ(dynamic_cast<WindowA&>(*cases[0].window).ownClicks, 1);
    EXPECT_EQ(dynamic_cast<WindowB&>(*cases[1].window).ownClicks, 1);
}

}  // namespace
