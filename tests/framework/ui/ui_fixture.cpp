/*
 * Builds the scene, input and reflection set-up that the UI tests share. The constructor registers
 * the probe classes and resets the journal and input; a test then fills the configuration with
 * templates, and Place() hands it to a new manager. The journal and the input state outlive a
 * single fixture, so they are reset at both construction and destruction to keep tests
 * independent. The content variant adds a temporary folder that lives as long as its fixture.
 */
#include "tests/framework/ui/ui_fixture.h"

#include <fstream>
#include <random>

#include "engine/assets/content_root.h"

namespace Tests::UI {

std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

namespace {
// Reflects the three durations that a probe's hooks wait on; ownClicks is left out because it is a
// running count, not a setting.
template <class C, class B>
void ProbeFields(B& r) {
    r.Field("creationSeconds", &C::creationSeconds).Field("showSeconds", &C::showSeconds).Field("hideSeconds", &C::hideSeconds);
}
}  // namespace

// Reflects the base kind first, then adds the probe's own fields to the same builder. A new probe
// needs a line here, one in the header and a place in the constructor's registration list.
#define UI_TEST_REFLECT(Name, Kind) \
    ENGINE_REFLECT(Name, "Tests.UI." #Name) { ProbeFields<Name>(r.Base<Kind>()); }
UI_TEST_REFLECT(WindowA, UIWindow)
UI_TEST_REFLECT(WindowB, UIWindow)
UI_TEST_REFLECT(WindowC, UIWindow)
UI_TEST_REFLECT(WindowD, UIWindow)
UI_TEST_REFLECT(DependentOne, UIWindowDependentPanel)
UI_TEST_REFLECT(DependentTwo, UIWindowDependentPanel)
UI_TEST_REFLECT(SelfPanel, UISelfDependentPanel)
UI_TEST_REFLECT(PopUp, UIPopUpPanel)
UI_TEST_REFLECT(PlainPanel, UIPanel)
UI_TEST_REFLECT(NeverRegistered, UIWindow)
#undef UI_TEST_REFLECT

UIManagerTest::UIManagerTest() {
    Engine::RegisterReflected<WindowA, WindowB, WindowC, WindowD, DependentOne, DependentTwo, SelfPanel,
                              PopUp, PlainPanel, NeverRegistered>();
    Journal().clear();
    Engine::Input::Reset();
    Engine::Screen::SetSize(1080, 1920);
    Loop().AddHandler(Engine::FramePhase::Input, [] { Engine::Input::BeginFrame(); });
}

UIManagerTest::~UIManagerTest() {
    Engine::Input::Reset();
    Journal().clear();
}

Engine::Button* UIManagerTest::AddButton(Engine::Component* entity, const std::string& name, bool active) {
    Engine::SceneObject* o = World().CreateObject(name, &entity->GetSceneObject().GetTransform());
    o->SetActive(active);
    auto* rect = o->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta({200, 100});
    o->AddComponent<Engine::Image>();
    return o->AddComponent<Engine::Button>();
}

UIManager* UIManagerTest::Place(bool withConfig, bool startFaded, bool logEnabled, Engine::Color fadeColor) {
    Engine::SceneObject* o = World().CreateObject("UI");
    // Kept inactive while components and settings are added, because activation starts the
    // manager, which reads its configuration and start colour at that point. Activating earlier
    // would make it report a missing configuration.
    o->SetActive(false);
    o->AddComponent<Engine::RectTransform>();
    o->AddComponent<Engine::Canvas>();
    o->AddComponent<Engine::CanvasScaler>();
    manager = o->AddComponent<UIManager>();
    if (withConfig) manager->SetUIConfig(config.get());
    manager->SetStartFaded(startFaded);
    manager->SetLogEnabled(logEnabled);
    manager->SetStartFadeColor(fadeColor);
    o->SetActive(true);
    return manager;
}

std::vector<std::string> UIManagerTest::JournalOf(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : Journal())
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

std::vector<std::string> UIManagerTest::Names(const std::vector<UIPanel*>& panels) {
    std::vector<std::string> out;
    for (auto* p : panels) out.push_back(Engine::TypeName::ShortOf(*p));
    return out;
}

std::vector<std::string> UIManagerTest::Names(const std::vector<UIWindow*>& windows) {
    std::vector<std::string> out;
    for (auto* w : windows) out.push_back(Engine::TypeName::ShortOf(*w));
    return out;
}

// Press and release each get their own frame, so the input handler sees two separate states rather
// than only the last one.
void UIManagerTest::Click(Engine::Vec2 p) {
    Engine::Input::InjectPointer(0, p, true);
    Frames(1);
    Engine::Input::InjectPointer(0, p, false);
    Frames(1);
}

UIContentTest::UIContentTest() {
    std::random_device rd;
    // The random suffix keeps runs that overlap from sharing a folder.
    _tmp = std::filesystem::temp_directory_path() / ("quorrin-ui-" + std::to_string(rd()));
    root = _tmp / "content";
    std::filesystem::create_directories(root);
    Engine::ContentRoot::Set(root.string());
}

UIContentTest::~UIContentTest() {
    Engine::ContentRoot::Set("");
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters inside a destructor.
    std::filesystem::remove_all(_tmp, ec);
}

void UIContentTest::Write(const std::string& path, const std::string& text) {
    auto file = root / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace Tests::UI
