// The console's reach into the UI and the input layer: click (a real press and the direct form),
// pointer, key, type, tree ui / tree scene, and save.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/input.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_events.h"
#include "tests/engine/automation/console_test.h"

using namespace Engine;
using nlohmann::json;

namespace {

using AutomationTesting::ConsoleTest;

// The node of a dump at a path of names below `node`.
const json* Child(const json& node, const std::string& name) {
    // Looks only at direct children and takes the first match, so deeper nodes need chained calls.
    // The result points into the parsed tree and is valid only while that tree lives.
    for (const auto& c : node.at("children"))
        if (c.at("name") == name) return &c;
    // Callers that dereference the result without an ASSERT rely on the fixture having built that
    // node.
    return nullptr;
}

// The direct form fires the widget's own click without a pointer, so the effect is there as soon
// as RunLine returns and the frame count stays at the fixture's 1.
TEST_F(ConsoleTest, ClickFiresTheWidgetAtAPathOnce) {
    EXPECT_EQ(console.RunLine("click --direct HUD/Panel/Play"), "ok");
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(console.RunLine("click --direct HUD/Panel/Mute"), "ok");
    EXPECT_TRUE(mute->IsOn());
    // Names may hold spaces: the path is the rest of the line.
    Button* sell = AddButton("Sell All", play->GetSceneObject().Parent(), {0, -200});
    int sold = 0;
    auto sub = sell->OnClick().Subscribe([&] { ++sold; });
    // The extra space before the path and the one after it are dropped, while the space inside
    // "Sell All" is part of the name.
    EXPECT_EQ(console.RunLine("click --direct  HUD/Panel/Sell All "), "ok");
    EXPECT_EQ(sold, 1);
    EXPECT_EQ(Time::FrameCount(), 1);  // a direct click needs no frame
}

// The fixture leaves the count at 1, so the press lands in frame 2 and the release in frame 3, and
// the click signal comes in the same frame as the release. Play is centred on a 1080x1920 screen,
// which puts the press at (540, 960).
TEST_F(ConsoleTest, ClickPressesAndReleasesPointerZeroAtTheCentreOverTwoFrames) {
    auto& events = runtime.Service<EventSystem>();
    PointerEvents* probe = play->GetSceneObject().AddComponent<PointerEvents>();
    std::vector<std::string> seen;
    std::vector<Disposable> subs;
    for (auto [signal, name] : {std::pair{&probe->OnPointerDown(), "down"}, {&probe->OnPointerUp(), "up"}, {&probe->OnPointerClick(), "click"}})
        subs.push_back(signal->Subscribe([&seen, name = std::string(name)](const PointerEventData& e) {
            seen.push_back(name + " " + std::to_string(Time::FrameCount()) + " at " + std::to_string(int(e.position.x)) + "," + std::to_string(int(e.position.y)));
        }));
    EXPECT_EQ(console.RunLine("click HUD/Panel/Play"), "ok");
    EXPECT_EQ(seen, (std::vector<std::string>{"down 2 at 540,960", "up 3 at 540,960", "click 3 at 540,960"}));
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(events.LastClicked().Get(), &play->GetSceneObject());
    // The pointer may have left the list or still be listed as released; what matters is that the
    // click does not leave it held, as that would block the next click.
    EXPECT_TRUE(Input::Pointers().empty() || !Input::Pointers().front().held);
    // A toggle takes the press the same way, and names may hold spaces.
    EXPECT_EQ(console.RunLine("click HUD/Panel/Mute"), "ok");
    EXPECT_TRUE(mute->IsOn());
    // At 200 below the centre and 120 tall, this button spans 700 to 820, clear of Play (900 to
    // 1020) and of Locked (500 to 620), so nothing covers its centre.
    Button* sell = AddButton("Sell All", play->GetSceneObject().Parent(), {0, -200});
    int sold = 0;
    auto sub = sell->OnClick().Subscribe([&] { ++sold; });
    EXPECT_EQ(console.RunLine("click   HUD/Panel/Sell All "), "ok");
    EXPECT_EQ(sold, 1);
    // One frame from the fixture and two for each of the three clicks: 1 + 3 * 2 = 7.
    EXPECT_EQ(Time::FrameCount(), 7);
}

// With Start the caller runs the frames. After the first one only the press has happened, so
// Resume has no answer and the button has not fired; the second brings the release, the click and
// the "ok".
TEST_F(ConsoleTest, BesideALoopThatRunsItselfAClickAnswersOnceItsReleaseFrameRan) {
    EXPECT_EQ(console.Start("click HUD/Panel/Play"), std::nullopt);
    Frames(1);
    EXPECT_EQ(console.Resume(), std::nullopt);
    EXPECT_EQ(playClicks, 0);
    Frames(1);
    EXPECT_EQ(console.Resume(), std::optional<std::string>("ok"));
    EXPECT_EQ(playClicks, 1);
}

// The console checks the press before queuing it, so each refusal costs no frame and fires no
// widget. Every case changes the scene through make, runs one line and compares the whole answer.
TEST_F(ConsoleTest, ClickNamesWhatWouldStopARealPressAndPressesNothing) {
    SceneObject* hud = World().ActiveScene().Roots().front().get();
    SceneObject* panel = play->GetSceneObject().Parent();
    struct Case {
        const char* name;
        std::function<SceneObject*()> make;  // what it adds (removed after the case)
        const char* line;
        const char* answer;
    };
    const Case cases[] = {
        {"a full-screen image drawn over it", [&] { return &MakeCover("Curtain", hud)->GetSceneObject(); }, "click HUD/Panel/Play",
         "error: 'HUD/Panel/Play' cannot be pressed: its centre (540, 960) is covered by 'HUD/Curtain' (Engine.UI.Image)"},
        {"another widget on top", [&] { return &AddButton("Over", panel, {0, 30})->GetSceneObject(); }, "click HUD/Panel/Play",
         "error: 'HUD/Panel/Play' cannot be pressed: its centre (540, 960) is covered by 'HUD/Panel/Over' (Engine.UI.Image, Engine.UI.Button), "
         "which would take the click"},
        {"a canvas group that lets presses through to the widget below",
         [&] {
             // The group's object fills the canvas, and Pass sits 400 below the centre, exactly
             // over Locked at (540, 960 - 400) = (540, 560). With raycasts let through, the press
             // would land on Locked, which the answer names even though it is not interactable.
             SceneObject* ghost = MakeElement("Ghost", hud, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
             ghost->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
             AddButton("Pass", ghost, {0, -400});
             return ghost;
         },
         "click HUD/Ghost/Pass",
         "error: 'HUD/Ghost/Pass' cannot be pressed: the canvas group on 'HUD/Ghost' does not block raycasts, so presses pass through it; a press "
         "at its centre (540, 560) lands on 'HUD/Panel/Locked' (Engine.UI.Image, Engine.UI.Button), which would take the click"},
        {"no raycast target of its own",
         [&] {
             Button* blind = AddButton("Blind", hud, {0, -700});
             // The button's own image stops taking raycasts, and nothing else lies at (540, 960 -
             // 700) = (540, 260), so the answer says the press reaches nothing.
             blind->GetSceneObject().GetComponent<Image>()->SetRaycastTarget(false);
             return &blind->GetSceneObject();
         },
         "click HUD/Blind", "error: 'HUD/Blind' cannot be pressed: nothing on it takes raycasts at its centre; a press at its centre (540, 260) reaches nothing"},
        {"off the screen", [&] { return &AddButton("Away", hud, {0, 1200})->GetSceneObject(); }, "click HUD/Away",
         "error: 'HUD/Away' cannot be pressed: its centre (540, 2160) is off the 1080x1920 screen"},
        {"pointer 0 already held",
         [&] {
             // This case must stay last: it adds no object to remove, and the pointer remains held
             // until the Up after the loop.
             Down({10, 10});
             return nullptr;
         },
         "click HUD/Panel/Play", "error: pointer 0 is held down ('pointer up X Y' releases it); a click presses pointer 0"},
    };
    int fired = 0;
    // Locked is watched because the press in the ghost case would fall through to it.
    std::vector<Disposable> subs{locked->OnClick().Subscribe([&] { ++fired; })};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* added = c.make();
        // Read after make, so that a frame run while setting up would not be blamed on the click.
        const std::int64_t frame = Time::FrameCount();
        EXPECT_EQ(console.RunLine(c.line), c.answer);
        EXPECT_EQ(Time::FrameCount(), frame);  // refused before any frame
        // Removed at once, before the next case: a curtain left behind would go on covering Play
        // and change the later answers.
        if (added) World().DestroyImmediate(added);
    }
    // Neither the named targets nor the widgets underneath may have fired in any case.
    EXPECT_EQ(fired + playClicks, 0);
    Up({10, 10});
    // The direct form still reaches the widget under a cover, without a frame.
    MakeCover("Curtain", hud);
    EXPECT_EQ(console.RunLine("click --direct HUD/Panel/Play"), "ok");
    EXPECT_EQ(playClicks, 1);
    EXPECT_EQ(console.RunLine("click --direct"), "error: usage: click --direct PATH");
}

// Here the check before the press passes, because the popup is still off. The pointer-down handler
// switches it on in frame 2, so the release in frame 3 finds Play covered, and the console reports
// that instead of a false "ok".
TEST_F(ConsoleTest, APressThatSomethingCoversBeforeItsReleaseAnswersWhatTookIt) {
    SceneObject* hud = World().ActiveScene().Roots().front().get();
    SceneObject* popup = &MakeCover("Popup", hud)->GetSceneObject();
    popup->SetActive(false);
    auto sub = play->GetSceneObject().AddComponent<PointerEvents>()->OnPointerDown().Subscribe([&](const PointerEventData&) { popup->SetActive(true); });
    EXPECT_EQ(console.RunLine("click HUD/Panel/Play"),
              "error: the press at (540, 960) did not click 'HUD/Panel/Play': its centre (540, 960) is covered by 'HUD/Popup' (Engine.UI.Image)");
    EXPECT_EQ(playClicks, 0);
    // Both frames of the click ran, unlike a refusal made up front, which would leave the count at
    // 1.
    EXPECT_EQ(Time::FrameCount(), 3);
}

// Typing goes to the field that has focus, so the test takes an edit through its whole life:
// refused before the click, accepted while focused, and refused again after return ends it.
TEST_F(ConsoleTest, TypeEntersTextIntoTheFieldBeingEditedAndReturnEndsTheEdit) {
    SceneObject* hud = World().ActiveScene().Roots().front().get();
    InputField* field = MakeImage("Field", hud, {0, -800}, {400, 100})->GetSceneObject().AddComponent<InputField>();
    field->SetContentType(InputContentType::DecimalNumber);
    std::vector<std::string> ended;
    auto sub = field->OnEndEdit().Subscribe([&](const std::string& text) { ended.push_back(text); });
    // The field exists already but is not focused, and type does not pick one by itself.
    EXPECT_EQ(console.RunLine("type 12"), "error: no input field is being edited ('click PATH' on one starts an edit)");
    EXPECT_EQ(console.RunLine("type"), "error: usage: type TEXT");
    EXPECT_EQ(console.RunLine("click HUD/Field"), "ok");
    ASSERT_TRUE(field->IsFocused());
    // The field takes the text in the next frame, keeping only what its content type accepts.
    const std::int64_t frame = Time::FrameCount();
    // The content type drops the x, and the answer is the text the field holds afterwards, not the
    // text that was sent.
    EXPECT_EQ(console.RunLine("type 12.5x"), "ok 12.5");
    EXPECT_EQ(Time::FrameCount(), frame + 1);
    // Text is added to what is already there: "12.5" and "7" give "12.57", and the whole of it is
    // the answer.
    EXPECT_EQ(console.RunLine("type 7"), "ok 12.57");
    EXPECT_EQ(console.RunLine("key down return"), "ok");
    // The key only takes effect in a frame, so without this step the edit would still be open
    // below.
    console.RunLine("step 1");
    console.RunLine("key up return");
    EXPECT_FALSE(field->IsFocused());
    // Return reports the finished text once, and the two type commands before it did not end the
    // edit.
    EXPECT_EQ(ended, (std::vector<std::string>{"12.57"}));
    EXPECT_EQ(console.RunLine("type 3"), "error: no input field is being edited ('click PATH' on one starts an edit)");
    // A standard field keeps the spaces inside the text.
    field->SetContentType(InputContentType::Standard);
    // Cleared first, as typed text is appended and "12.57" would otherwise lead the next answer.
    field->SetText("");
    console.RunLine("click HUD/Field");
    // Spaces at both ends of the argument are dropped, as they are for a click path.
    EXPECT_EQ(console.RunLine("type  Wave 2 boss "), "ok Wave 2 boss");
    sub.Dispose();  // the field still edits when the runtime goes
}

TEST_F(ConsoleTest, ClickExplainsWhyItCannotClick) {
    // Disabling the component leaves the object active, so Play gets the "is disabled" answer
    // rather than the "is not active" one that Resume gets from its switched-off parent.
    play->SetEnabled(false);
    struct Case {
        const char* line;
        const char* answer;
    };
    // Each answer names the point where the click fails: the last object found on the path with
    // its children, the ancestor that is switched off, or the widget itself. Locked and Buy differ
    // only in the cause, the button's own setting against a group above it.
    const Case cases[] = {
        {"click", "error: usage: click PATH"},
        {"click Menu/Play", "error: no canvas named 'Menu' (canvases: 'HUD')"},
        {"click HUD/Panel/Stop", "error: 'HUD/Panel' has no child named 'Stop' (children: 'Play', 'Mute', 'Locked', 'Title')"},
        {"click HUD//Play", "error: a UI path is names joined by '/', with no empty part: 'HUD//Play'"},
        {"click HUD/Panel/", "error: a UI path is names joined by '/', with no empty part: 'HUD/Panel/'"},
        {"click HUD/Hidden/Resume", "error: 'HUD/Hidden/Resume' is not active ('HUD/Hidden' is switched off)"},
        {"click HUD/Panel/Play", "error: the Engine.UI.Button at 'HUD/Panel/Play' is disabled"},
        {"click HUD/Panel/Locked", "error: the Engine.UI.Button at 'HUD/Panel/Locked' is not interactable"},
        {"click HUD/Shop/Buy", "error: the Engine.UI.Button at 'HUD/Shop/Buy' is not interactable (a canvas group above it blocks interaction)"},
        {"click HUD/Panel/Title", "error: 'HUD/Panel/Title' has no button or other clickable widget"},
    };
    // The widgets that exist but must not react are counted together, so one sum below covers them
    // and Play.
    int fired = 0;
    std::vector<Disposable> subs{locked->OnClick().Subscribe([&] { ++fired; }), resume->OnClick().Subscribe([&] { ++fired; }),
                 buy->OnClick().Subscribe([&] { ++fired; })};
    for (const Case& c : cases) EXPECT_EQ(console.RunLine(c.line), c.answer);
    EXPECT_EQ(fired + playClicks, 0);
}

// Two objects now answer to HUD/Panel/Play, and the switched-off one was created first. Taking the
// first match would report an inactive object instead of clicking the visible button.
TEST_F(ConsoleTest, ClickPrefersTheActiveOneOfSameNamedObjects) {
    World().ActiveScene().Roots().front()->SetActive(false);  // the fixture's HUD
    SceneObject* hud = MakeCanvas("HUD");
    SceneObject* panel = MakeElement("Panel", hud, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Button* second = AddButton("Play", panel, {0, 0});
    int clicked = 0;
    auto sub = second->OnClick().Subscribe([&] { ++clicked; });
    EXPECT_EQ(console.RunLine("click HUD/Panel/Play"), "ok");
    EXPECT_EQ(clicked, 1);
    // The fixture's own Play, under the switched-off HUD, must not have fired.
    EXPECT_EQ(playClicks, 0);
}

TEST_F(ConsoleTest, PointerPressesReachButtonsThroughTheEventSystem) {
    EXPECT_EQ(console.RunLine("pointer down 540 960"), "ok");
    EXPECT_EQ(console.RunLine("step 1"), "ok frame=2 time=0.033333");
    // The move stays inside Play, which spans 390 to 690 by 900 to 1020, so the release still
    // counts as a click. Coordinates may have fractions.
    EXPECT_EQ(console.RunLine("pointer move 545 962.5"), "ok");
    EXPECT_EQ(console.RunLine("pointer up 545 962.5"), "ok");
    EXPECT_EQ(playClicks, 0);  // input applies in the next frame
    console.RunLine("step 1");
    EXPECT_EQ(playClicks, 1);
    // In order: no verb, an unknown verb, a missing coordinate, one that is not a number, one too
    // many, and one that is not finite.
    for (const char* line : {"pointer", "pointer tap 1 2", "pointer down 1", "pointer down a 2", "pointer down 1 2 3", "pointer up 1 inf"}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(console.RunLine(line).rfind("error: ", 0), 0u);
    }
}

// GetKeyDown and GetKeyUp report the change in the frame that applies it, so each check follows a
// step of exactly one frame.
TEST_F(ConsoleTest, KeysGoDownAndUpInTheNextFrame) {
    EXPECT_EQ(console.RunLine("key down space"), "ok");
    console.RunLine("step 1");
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKey(Key::Space));
    EXPECT_EQ(console.RunLine("key up space"), "ok");
    // Queued behind the release of space with no frame between them; both must apply in the same
    // next frame.
    EXPECT_EQ(console.RunLine("key down return"), "ok");
    console.RunLine("step 1");
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    // Key names are matched as listed: "enter" is not taken as another word for "return".
    EXPECT_EQ(console.RunLine("key down enter"),
              "error: unknown key 'enter' (keys: space, return, escape, f11, backspace, delete, left, right, up, down, tab, home, end)");
    EXPECT_EQ(console.RunLine("key press escape"), "error: usage: key down|up NAME");
    EXPECT_EQ(console.RunLine("key down"), "error: usage: key down|up NAME");
}

TEST_F(ConsoleTest, TreeUiDumpsEveryCanvasAsOneLineOfJson) {
    const std::string answer = console.RunLine("tree ui");
    ASSERT_EQ(answer.rfind("ok {", 0), 0u) << answer;
    EXPECT_EQ(answer.find('\n'), std::string::npos);
    // Skips the three characters of "ok " so that only the JSON is parsed.
    const json tree = json::parse(answer.substr(3));
    ASSERT_EQ(tree.at("canvases").size(), 1u);
    const json& hud = tree["canvases"][0];
    EXPECT_EQ(hud.at("name"), "HUD");
    EXPECT_EQ(hud.at("widgets"), (json{"Engine.UI.Canvas", "Engine.UI.CanvasScaler"}));
    const json* panel = Child(hud, "Panel");
    // Stops the test here on a missing node, since the pointer is dereferenced next.
    ASSERT_TRUE(panel);
    const json* playNode = Child(*panel, "Play");
    ASSERT_TRUE(playNode);
    EXPECT_EQ(playNode->at("widgets"), (json{"Engine.UI.Image", "Engine.UI.Button"}));
    EXPECT_EQ(playNode->at("interactable"), true);
    // The lower corner comes first, then the size: 540 - 300/2 = 390 and 960 - 120/2 = 900.
    EXPECT_EQ(playNode->at("rect"), (json{390, 900, 300, 120}));
    EXPECT_EQ(Child(*panel, "Locked")->at("interactable"), false);
    EXPECT_EQ(Child(*panel, "Mute")->at("on"), false);
    EXPECT_EQ(Child(*panel, "Title")->at("text"), "Wave 1");
    const json* hidden = Child(hud, "Hidden");
    EXPECT_EQ(hidden->at("active"), false);
    // An inactive object is still listed, but without a rect, so a reader of the dump must not
    // expect that key on every node.
    EXPECT_FALSE(hidden->contains("rect"));
    // Buy itself was never switched off; the dump gives the effective state, including the canvas
    // group on Shop.
    EXPECT_EQ(Child(*Child(hud, "Shop"), "Buy")->at("interactable"), false);
}

TEST_F(ConsoleTest, TreeSceneDumpsEveryLoadedScene) {
    SceneObject* tower = World().CreateObject("Tower");
    World().CreateObject("Gun", &tower->GetTransform())->SetActive(false);
    const std::string answer = console.RunLine("tree scene");
    ASSERT_EQ(answer.rfind("ok {", 0), 0u) << answer;
    const json tree = json::parse(answer.substr(3));
    // A scene that holds no objects is dumped as well, and it comes before the one the fixture
    // builds in.
    ASSERT_EQ(tree.at("scenes").size(), 2u);
    EXPECT_EQ(tree["scenes"][0].at("name"), "SurviveSceneLoads");
    EXPECT_TRUE(tree["scenes"][0].at("roots").empty());
    const json& roots = tree["scenes"][1].at("roots");
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[0].at("name"), "HUD");
    EXPECT_EQ(roots[0].at("components"), (json{"Engine.UI.RectTransform", "Engine.UI.Canvas", "Engine.UI.CanvasScaler"}));
    // Compares the complete node, so a key added to the dump fails here too. The leaf needs
    // json::array() because empty braces would make a null, not an empty list.
    EXPECT_EQ(roots[1], (json{{"name", "Tower"}, {"active", true}, {"components", {"Engine.Transform"}},
                              {"children", {{{"name", "Gun"}, {"active", false}, {"components", {"Engine.Transform"}}, {"children", json::array()}}}}}));
    for (const char* line : {"tree", "tree world", "tree ui scene"}) EXPECT_EQ(console.RunLine(line), "error: usage: tree scene|ui");
}

TEST_F(ConsoleTest, SaveWritesTheCurrentStore) {
    EXPECT_EQ(console.RunLine("save"), "ok");  // the in-memory store of a runtime without a file
    std::random_device rd;
    // A random suffix keeps test runs on one machine from sharing a directory. Nothing here
    // creates it, so the test also relies on the store to do that.
    const auto dir = std::filesystem::temp_directory_path() / ("quorrin-console-" + std::to_string(rd()));
    const std::string path = (dir / "player.db").string();
    // Opening the store for the runtime makes it the one that the save command writes from here
    // on.
    KeyValueStore& store = KeyValueStore::OpenForRuntime(runtime, path);
    store.SetInt("gems", 42);
    EXPECT_EQ(console.RunLine("save"), "ok");
    // A second store opened on the same path reads what is on disk; asking the first one would
    // show only its memory.
    EXPECT_EQ(KeyValueStore(path).GetInt("gems"), 42);

    store.SetInt("gems", 7);
    // A hook that returns false makes the write fail, which stands in for a disk error.
    store.SetWriteHook([](std::size_t) { return false; });
    EXPECT_EQ(console.RunLine("save"), "error: the save failed; the previous save is kept (the log names the cause)");
    // The first store now holds 7 in memory, but the file still has the 42 of the last good save:
    // a failed save must not damage it.
    EXPECT_EQ(KeyValueStore(path).GetInt("gems"), 42);
    EXPECT_EQ(console.RunLine("save all"), "error: usage: save");
    store.SetWriteHook(nullptr);
    std::filesystem::remove_all(dir);
}

}  // namespace
