// Buttons, toggles, input fields and drop-downs driven through the pointer and the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test.h"

using namespace Engine;

namespace {

// Drives each widget as a user would: the tests inject pointer, key, text or wheel input, run
// frames so the engine takes it up, then read the widget's state and the values its signals
// collected. Every test starts with a fresh canvas from SetUp. The canvas matches the 1080x1920
// screen, so an element at {0, 0} is centred on the pixel (540, 960), and the tap positions follow
// from that. State set through the API is checked without a frame in between, while injected input
// needs at least one.
class WidgetsTest : public UiTesting::UiTest {
protected:
    SceneObject* canvas = nullptr;
    void SetUp() override { canvas = MakeCanvas(); }
    // The frame after the injection is what delivers the text; the whole string arrives in that
    // one frame, so a field reports it as a single change.
    void Type(const std::string& text) {
        Input::InjectText(text);
        Frames(1);
    }
    // Down and up get a frame each, so that a second Press of the same key counts as a new one.
    void Press(Key k) {
        Input::InjectKey(k, true);
        Frames(1);
        Input::InjectKey(k, false);
        Frames(1);
    }
};

TEST_F(WidgetsTest, ButtonTintsItsImageForEachState) {
    Image* img = MakeImage("Button", canvas, {0, 0}, {300, 120});
    img->SetColor({1, 0, 0, 1});
    auto* b = img->GetSceneObject().AddComponent<Button>();
    b->SetPressedColor({0.5f, 0.5f, 0.5f, 1});
    b->SetDisabledColor({1, 1, 1, 0.25f});
    Frames(1);
    EXPECT_EQ(img->Tint(), Color::White());
    Down({540, 960});
    EXPECT_EQ(img->Tint(), (Color{0.5f, 0.5f, 0.5f, 1}));
    // The drawn colour is the image's own colour times the tint; the image's colour is untouched.
    EXPECT_FLOAT_EQ(Batch().ScreenQuads().back().v[0].color.r, 0.5f);
    EXPECT_EQ(img->GetColor(), (Color{1, 0, 0, 1}));
    Up({540, 960});
    EXPECT_EQ(img->Tint(), Color::White());
    b->SetInteractable(false);
    // No frame runs after SetInteractable, so both the state and the tint must change inside that
    // call.
    EXPECT_EQ(b->State(), SelectableState::Disabled);
    EXPECT_EQ(img->Tint(), (Color{1, 1, 1, 0.25f}));
    int clicks = 0;
    auto sub = b->OnClick().Subscribe([&] { ++clicks; });
    Tap({540, 960});
    // A click made from code obeys the interactable flag just as a pointer tap does.
    b->Click();
    EXPECT_EQ(clicks, 0);
    b->SetInteractable(true);
    b->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetsTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
    Image* box = MakeImage("Toggle", canvas, {0, 0}, {80, 80});
    Image* check = MakeImage("Check", &box->GetSceneObject(), {0, 0}, {60, 60});
    // The mark covers the tap point, so it is taken out of hit testing to let the press land on
    // the box.
    check->SetRaycastTarget(false);
    auto* t = box->GetSceneObject().AddComponent<Toggle>();
    t->SetCheckGraphic(check);
    std::vector<bool> values;
    auto sub = t->OnValueChanged().Subscribe([&](bool v) { values.push_back(v); });
    // Handing over the graphic already brings it in line with the toggle, which starts off.
    EXPECT_FALSE(check->Enabled());
    Tap({540, 960});
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(check->Enabled());
    Tap({540, 960});
    t->SetIsOn(false);         // unchanged: no signal
    // Moves the check mark but sends no signal, so the list holds just the two taps: true, then
    // false.
    t->SetIsOnWithoutNotify(true);
    EXPECT_EQ(values, (std::vector<bool>{true, false}));
    EXPECT_TRUE(check->Enabled());
}

TEST_F(WidgetsTest, InputFieldTakesTypedTextAndEndsTheEditOnReturn) {
    Image* box = MakeImage("Field", canvas, {0, 0}, {600, 100});
    auto* field = box->GetSceneObject().AddComponent<InputField>();
    SceneObject* labelObject = MakeElement("Text", &box->GetSceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* label = labelObject->AddComponent<TextLabel>();
    // The label stretches over the whole field and would otherwise lie between the pointer and the
    // box.
    label->SetRaycastTarget(false);
    Image* placeholder = MakeImage("Placeholder", &box->GetSceneObject(), {0, 0}, {10, 10});
    placeholder->SetRaycastTarget(false);
    field->SetTextComponent(label);
    field->SetPlaceholder(placeholder);
    std::vector<std::string> ended, changed;
    auto s1 = field->OnEndEdit().Subscribe([&](const std::string& s) { ended.push_back(s); });
    auto s2 = field->OnValueChanged().Subscribe([&](const std::string& s) { changed.push_back(s); });

    Type("ignored");  // not focused yet
    EXPECT_EQ(field->Text(), "");
    Tap({540, 960});
    EXPECT_TRUE(field->IsFocused());
    Type("12");
    Type(".7é");
    EXPECT_EQ(field->Text(), "12.7é");
    EXPECT_EQ(label->Text(), "12.7é");
    EXPECT_FALSE(placeholder->Enabled());
    Press(Key::Backspace);  // removes the two-byte character whole
    EXPECT_EQ(field->Text(), "12.7");
    EXPECT_TRUE(ended.empty());
    Press(Key::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"12.7"}));
    // One entry per frame of typing plus one for the backspace; the Return key ends the edit
    // without a further change.
    EXPECT_EQ(changed, (std::vector<std::string>{"12", "12.7é", "12.7"}));
    Type("3");  // no longer focused
    EXPECT_EQ(field->Text(), "12.7");
    // A press anywhere else ends an edit too.
    Tap({540, 960});
    // The field spans x 240..840 and y 910..1010, so this point misses it. The press alone ends
    // the edit, with no release needed.
    Down({20, 20});
    // The text did not change during this second edit, yet its end is still announced.
    EXPECT_EQ(ended.size(), 2u);
    // Setting the text from code refreshes the placeholder too, even though the field has no focus
    // here.
    field->SetText("");
    EXPECT_TRUE(placeholder->Enabled());
}

TEST_F(WidgetsTest, InputFieldFiltersByContentTypeAndLimit) {
    struct Case {
        InputContentType type;
        int limit;
        const char* typed;
        const char* want;
    };
    // A limit of 0 means no limit. In "-12x.5-" the integer filter keeps the leading minus and the
    // digits and drops the x, the dot and the later minus, giving "-125". The decimal filter keeps
    // the first dot only, so "-1.2.5a" becomes "-1.25". The last case shows that the limit counts
    // characters and not bytes: "éà" takes four bytes in UTF-8.
    const Case cases[] = {
        {InputContentType::Standard, 0, "a-1.5 b", "a-1.5 b"},
        {InputContentType::IntegerNumber, 0, "-12x.5-", "-125"},
        {InputContentType::DecimalNumber, 0, "-1.2.5a", "-1.25"},
        {InputContentType::Standard, 3, "abcdef", "abc"},
        {InputContentType::Standard, 2, "éàü", "éà"},
    };
    for (const Case& c : cases) {
        Image* box = MakeImage("Field", canvas, {0, 0}, {600, 100});
        auto* field = box->GetSceneObject().AddComponent<InputField>();
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        // Gives the field focus without a tap; text typed into an unfocused field is ignored.
        field->ActivateInputField();
        Type(c.typed);
        EXPECT_EQ(field->Text(), c.want) << c.typed;
        // Removed at once, so that the next case's typing cannot also reach this still focused
        // field.
        World().DestroyImmediate(&box->GetSceneObject());
    }
    // Belongs to no scene object: the range check has to work without one.
    InputField loose;
    EXPECT_THROW(loose.SetCharacterLimit(-1), ArgumentOutOfRangeError);
}

TEST_F(WidgetsTest, DropdownOpensAListAndChoosesAnOption) {
    Image* box = MakeImage("Dropdown", canvas, {0, 400}, {500, 100});  // y 1310..1410
    auto* dd = box->GetSceneObject().AddComponent<Dropdown>();
    SceneObject* captionObject = MakeElement("Caption", &box->GetSceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* caption = captionObject->AddComponent<TextLabel>();
    caption->SetRaycastTarget(false);
    dd->SetCaptionText(caption);
    dd->SetOptions({"Wave 1", "Wave 2", "Wave 3"});
    std::vector<int> values;
    auto sub = dd->OnValueChanged().Subscribe([&](int v) { values.push_back(v); });
    // The caption takes the first option as soon as the options are set, before any frame.
    EXPECT_EQ(caption->Text(), "Wave 1");

    Tap({540, 1360});
    ASSERT_TRUE(dd->IsExpanded());
    auto rows = dd->ItemObjects();
    ASSERT_EQ(rows.size(), 3u);
    // Rows hang below the drop-down, 80 units each, as wide as it.
    const Rect third = Rt(rows[2]).ScreenRect();
    // The box is 500 wide around x 540, so its left edge is at 540 - 250 = 290.
    EXPECT_NEAR(third.x, 290, 0.01f);
    EXPECT_NEAR(third.width, 500, 0.01f);
    // Two rows of 80 lie above the third, so its top is at 1310 - 160 = 1150 and its middle,
    // tapped next, at 1110.
    EXPECT_NEAR(third.yMax(), 1310 - 160, 0.01f);
    Tap({540, third.y + 40});
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(dd->Value(), 2);
    EXPECT_EQ(caption->Text(), "Wave 3");
    EXPECT_EQ(values, (std::vector<int>{2}));

    // A press outside the open list closes it without a choice, and does not reach what is below.
    Image* below = MakeImage("Below", canvas, {0, -600}, {200, 200});
    auto* belowButton = below->GetSceneObject().AddComponent<Button>();
    int belowClicks = 0;
    auto sub2 = belowButton->OnClick().Subscribe([&] { ++belowClicks; });
    Tap({540, 1360});
    ASSERT_TRUE(dd->IsExpanded());
    // The button's centre is at 960 - 600 = 360, so without the open list this tap would click it.
    Tap({540, 360});
    EXPECT_FALSE(dd->IsExpanded());
    EXPECT_EQ(belowClicks, 0);
    EXPECT_EQ(values, (std::vector<int>{2}));
}

TEST_F(WidgetsTest, ALongDropdownListStaysOnTheCanvasAndTheWheelReachesEveryOption) {
    Image* box = MakeImage("Dropdown", canvas, {0, 700}, {500, 100});  // y 1610..1710 of 1920
    auto* dd = box->GetSceneObject().AddComponent<Dropdown>();
    std::vector<std::string> waves;
    for (int i = 1; i <= 30; ++i) waves.push_back("Wave " + std::to_string(i));
    dd->SetOptions(waves);
    dd->SetValue(1);

    Tap({540, 1660});
    ASSERT_TRUE(dd->IsExpanded());
    // 1610 units below the drop-down hold 20 rows of 80: the list stops at the canvas's lower edge.
    EXPECT_EQ(dd->ShownOptionCount(), 20);
    // Option 1 already shows among the first 20 rows, so the list has no need to start further
    // down.
    EXPECT_EQ(dd->FirstShownOption(), 0);
    auto rows = dd->ItemObjects();
    ASSERT_EQ(rows.size(), 20u);
    // Twenty rows take 1600 of the 1610 units, which leaves the last row's lower edge about 10
    // above the canvas edge.
    EXPECT_GE(Rt(rows.back()).ScreenRect().y, -0.01f);

    Input::InjectScroll(-3);  // towards the user: down the list
    Frames(2);
    // One wheel unit moves the list by one option.
    EXPECT_EQ(dd->FirstShownOption(), 3);
    Input::InjectScroll(-50);  // never past the last option
    Frames(2);
    // With 30 options and 20 rows, the last possible start is 30 - 20 = 10.
    EXPECT_EQ(dd->FirstShownOption(), 10);
    Input::InjectScroll(1.0f);
    Frames(2);
    EXPECT_EQ(dd->FirstShownOption(), 9);
    Input::InjectScroll(-1.0f);
    Frames(2);
    // Asked for again after scrolling instead of relying on the row objects fetched earlier.
    rows = dd->ItemObjects();
    ASSERT_EQ(rows.size(), 20u);
    const Rect last = Rt(rows.back()).ScreenRect();
    Tap({540, last.y + 40});
    EXPECT_FALSE(dd->IsExpanded());
    // The list starts at option 10 and this is its twentieth row, so the tap chooses 10 + 19 = 29,
    // the last one.
    EXPECT_EQ(dd->Value(), 29);

    // Opened again, the list starts so that the chosen option shows.
    Tap({540, 1660});
    EXPECT_EQ(dd->FirstShownOption(), 10);
}

TEST_F(WidgetsTest, DropdownValueStaysInsideItsOptions) {
    Image* box = MakeImage("Dropdown", canvas, {0, 0}, {500, 100});
    auto* dd = box->GetSceneObject().AddComponent<Dropdown>();
    std::vector<int> values;
    auto sub = dd->OnValueChanged().Subscribe([&](int v) { values.push_back(v); });
    dd->SetValue(3);  // no options: stays 0
    EXPECT_EQ(dd->Value(), 0);
    dd->SetOptions({"a", "b"});
    dd->SetValue(9);
    // The setter clamps: 9 becomes 1, the last of two options, and that change is signalled.
    EXPECT_EQ(dd->Value(), 1);
    dd->SetValueWithoutNotify(-4);
    EXPECT_EQ(dd->Value(), 0);
    dd->SetOptions({"only"});
    // Only the move from 0 to 1 was signalled. The first SetValue left the value at 0, the clamp
    // of -4 was made without notice, and the shorter option list found the value already at 0.
    EXPECT_EQ(values, (std::vector<int>{1}));
    EXPECT_EQ(dd->Option(0), "only");
    EXPECT_THROW(dd->Option(1), IndexOutOfRangeError);
    // Unlike the value setters, Option and Choose reject a bad index instead of clamping it.
    EXPECT_THROW(dd->Choose(-1), IndexOutOfRangeError);
    EXPECT_THROW(dd->SetItemHeight(0), ArgumentOutOfRangeError);
}

TEST_F(WidgetsTest, WidgetsCloneWithTheirSettings) {
    Image* box = MakeImage("Dropdown", canvas, {0, 0}, {500, 100});
    auto* dd = box->GetSceneObject().AddComponent<Dropdown>();
    dd->SetOptions({"x", "y"});
    // Value 1 and a disabled state differ from a fresh drop-down's, so a copy that fell back to
    // defaults would fail below.
    dd->SetValueWithoutNotify(1);
    dd->SetInteractable(false);
    SceneObject* copy = World().Instantiate(&box->GetSceneObject(), &canvas->GetTransform());
    auto* cd = copy->GetComponent<Dropdown>();
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->Options(), dd->Options());
    EXPECT_EQ(cd->Value(), 1);
    EXPECT_FALSE(cd->Interactable());
    // The copy must point at its own image; a reference carried over unchanged would tint the
    // original's.
    EXPECT_EQ(cd->TargetGraphic(), copy->GetComponent<Image>());
}

}  // namespace
