// The developer tools from their real templates: the balance editor's tabs, rows and edits of the
// shared balance tables, the developer panel's currency buttons and wipe, and a rendered frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_root.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/render/renderer.h"
#include "engine/storage/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "framework/managers/managers.h"
#include "game/config/mconfig.h"
#include "game/config/mdata.h"
#include "game/screens/ui_dev_balance_enemy_item.h"
#include "game/screens/ui_dev_balance_panel.h"
#include "game/screens/ui_dev_balance_player_item.h"
#include "game/screens/ui_dev_balance_player_tab.h"
#include "game/screens/ui_dev_balance_tab.h"
#include "game/screens/ui_dev_panel.h"
#include "game/screens/uip_dev_button.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Oskerra::Quorrin;
using namespace Oskerra::Quorrin::UI;
using Trevalo::Core::ManagersCore::Managers;

// Finds a field by its reflected name, inherited ones included through AllFields, and stores the
// reference through the field's own type. An unknown name, or an object that setRef refuses, is
// recorded as a fatal failure, but the ASSERT and FAIL macros return only from this helper and the
// caller carries on.
void SetRef(Engine::Object& owner, const std::string& field, Engine::Object* value) {
    for (const Engine::FieldInfo* f : Engine::ClassRegistry::Of(owner)->AllFields())
        if (f->name == field) {
            ASSERT_TRUE(f->type->setRef(f->access(&owner), value)) << field;
            return;
        }
    FAIL() << "no field " << field;
}

// Builds the two managers by hand instead of booting the game, then instantiates the one template
// that holds the button panel, the balance editor and the developer panel. The tests edit the
// config objects the asset database loaded, so an edit shows through config without any reload.
class DevToolsTest : public Testing::EngineTest {
protected:
    explicit DevToolsTest(Engine::RuntimeOptions options = {}) : EngineTest(std::move(options)) {
        Engine::ContentRoot::Set("");  // the repository's content
        Engine::Input::Reset();
        Engine::Screen::SetSize(1080, 1920);
        // Begins a new input frame in the Input phase of each loop step, because this fixture
        // registers that handler itself.
        Loop().AddHandler(Engine::FramePhase::Input, [] { Engine::Input::BeginFrame(); });
        auto& db = Db();
        Engine::SceneObject* managers = World().CreateObject("Managers");
        // The object stays inactive until the three config references are set and MData is added,
        // so both managers are first activated with their data in place.
        managers->SetActive(false);
        config = managers->AddComponent<AppManagers::MConfig>();
        SetRef(*config, "_devConfig", &db.Load<Configs::DevConfig>("configs/DevConfig.json"));
        SetRef(*config, "_coreConfig", &db.Load<Configs::CoreConfig>("configs/CoreConfig.json"));
        SetRef(*config, "_levelsConfig", &db.Load<Configs::LevelsConfig>("configs/LevelsConfig.json"));
        data = managers->AddComponent<AppManagers::MData>();
        managers->SetActive(true);
        // The managers get one full frame before any panel that resolves them is created.
        Frames(1);

        canvas = World().CreateObject("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
        // All the panels come from this single instance. The lookups below pass true so that
        // panels and tabs which start inactive are found as well.
        Engine::SceneObject* instance = World().Instantiate(&db.LoadTemplate("ui/dev/UIPDevButton.json"), &canvas->GetTransform());
        devButton = instance->GetComponent<UIPDevButton>();
        balance = instance->GetComponentInChildren<UIDevBalancePanel>(true);
        devPanel = instance->GetComponentInChildren<UIDevPanel>(true);
        enemyTab = instance->GetComponentInChildren<UIDevBalanceTab>(true);
        // Both player tabs have the same class, so the object name tells them apart: "PlayerTab"
        // becomes playerTab and any other name becomes menuTab.
        for (auto* tab : instance->GetComponentsInChildren<UIDevBalancePlayerTab>(true))
            (tab->GetSceneObject().Name() == "PlayerTab" ? playerTab : menuTab) = tab;
    }
    // Input is static state that outlives the fixture, so it is cleared again for whichever test
    // runs next.
    ~DevToolsTest() override { Engine::Input::Reset(); }
    Engine::AssetDatabase& Db() { return runtime.Service<Engine::AssetDatabase>(); }
    // Returns the live table by reference, so later edits are visible through it. A test that
    // needs the earlier values has to copy the row first.
    std::vector<Configs::EnemyBalanceItem>& Waves() { return config->EnemyBalance()->Items; }
    // Searches inactive objects too and returns the first button with that object name, or nullptr
    // when there is none. The tests use the result unchecked, so a renamed button in the template
    // breaks them here.
    static Engine::Button* ButtonNamed(Engine::Component* root, const std::string& name) {
        for (auto* b : root->GetSceneObject().GetComponentsInChildren<Engine::Button>(true))
            if (b->GetSceneObject().Name() == name) return b;
        return nullptr;
    }
    // Types a text into a row's box and ends the edit, as a player at the keyboard does.
    template <class Row>
    static void Enter(Row* row, const std::string& text) {
        // The row's type depends on the template parameter, so the extra template keyword is
        // needed for the call to parse.
        auto* input = row->GetSceneObject().template GetComponentInChildren<Engine::InputField>();
        input->ActivateInputField();
        input->SetText(text);
        // Ending the edit is what commits the text. The tests read tables and labels straight
        // after this call without running a frame, so the row has to apply the value before it
        // returns.
        input->DeactivateInputField();
    }
    // Throws with the enum name rather than returning null, so a missing row ends the test with a
    // readable message. The pointer is good only until another wave or level is chosen, since that
    // replaces the rows.
    template <class Tab, class E>
    static auto* RowOf(Tab* tab, E type) {
        for (auto* row : tab->Items())
            if (row->Type() == type) return row;
        throw Engine::KeyNotFoundError("no row " + Engine::EnumName(type));
    }

    AppManagers::MConfig* config = nullptr;
    AppManagers::MData* data = nullptr;
    Engine::SceneObject* canvas = nullptr;
    // This and the component pointers below are filled in by the constructor. One that the
    // template lacks stays null, which the first test asserts against before using them.
    UIPDevButton* devButton = nullptr;
    UIDevBalancePanel* balance = nullptr;
    UIDevPanel* devPanel = nullptr;
    UIDevBalanceTab* enemyTab = nullptr;
    UIDevBalancePlayerTab* menuTab = nullptr;
    UIDevBalancePlayerTab* playerTab = nullptr;
};

TEST_F(DevToolsTest, OpeningTheBalancePanelShowsTheFirstWaveWithOneRowPerEditableField) {
    ASSERT_TRUE(balance && enemyTab && menuTab && playerTab);
    // The panels reach their tables through the manager registry, so it must hand out this
    // fixture's instance. Otherwise the tests would compare against a table nobody edits.
    ASSERT_EQ(Managers::Resolve<AppManagers::MConfig>(), config);
    balance->Show();
    EXPECT_EQ(balance->TabType(), UIDevBalanceTabEnum::Enemy);
    EXPECT_TRUE(enemyTab->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(menuTab->GetSceneObject().ActiveSelf());
    const auto rows = enemyTab->Items();
    ASSERT_EQ(rows.size(), 21u);
    // The dropdown has one option for each wave. Its value counts from zero while the text counts
    // from one, so option 2 reads "Wave 3".
    Engine::Dropdown* dropdown = enemyTab->GetDropdown();
    EXPECT_EQ(dropdown->Options().size(), Waves().size());
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(dropdown->Option(0), "Wave 1");
    EXPECT_EQ(dropdown->Option(2), "Wave 3");
    const auto& wave = Waves()[0];
    EXPECT_EQ(rows.front()->Label(), "RegularEnemyHealth: " + std::to_string(wave.RegularEnemyHealth));
    EXPECT_EQ(rows.back()->Label(), "WaveStartingCoins: " + std::to_string(wave.WaveStartingCoins));
    // Row order follows the enum: row 0 has type 0 and row 20 has type 20. Adding an enemy field
    // changes this count and the out-of-range value 21 used further down.
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(static_cast<int>(rows[i]->Type()), static_cast<int>(i));
    // Selected tab green, the others white.
    EXPECT_EQ(ButtonNamed(balance, "EnemyTabButton")->GetComponent<Engine::Image>()->GetColor(), (Engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(ButtonNamed(balance, "PlayerTabButton")->GetComponent<Engine::Image>()->GetColor(), Engine::Color::White());
}

TEST_F(DevToolsTest, ChoosingAnotherWaveReplacesEveryRowWithThatWavesValues) {
    balance->Show();
    // A copy of the list, so the old rows can still be inspected after the dropdown has put new
    // ones in their place.
    const auto before = enemyTab->Items();
    enemyTab->GetDropdown()->SetValue(2);
    const auto after = enemyTab->Items();
    ASSERT_EQ(after.size(), 21u);
    // Replaced rows are hidden at once but destroyed only when the frame ends, so these pointers
    // may be followed here and not after the Frames call below.
    for (auto* old : before) EXPECT_FALSE(old->GetSceneObject().ActiveSelf());
    for (auto* row : after) EXPECT_EQ(row->WaveIndex(), 2);
    const auto& wave = Waves()[2];
    EXPECT_EQ(RowOf(enemyTab, UIDevBalanceEnemyEnum::BossEnemiesNumber)->Label(), "BossEnemiesNumber: " + std::to_string(wave.BossEnemiesNumber));
    EXPECT_FLOAT_EQ(RowOf(enemyTab, UIDevBalanceEnemyEnum::FastEnemySpeed)->Value(), wave.FastEnemySpeed);
    Frames(1);  // the replaced rows are gone at the end of the frame
    // Inactive rows are counted too, so old rows that were merely hidden would raise the total to
    // 42.
    EXPECT_EQ(enemyTab->GetSceneObject().GetComponentsInChildren<UIDevBalanceEnemyItem>(true).size(), 21u);
}

TEST_F(DevToolsTest, AnEditWritesTheSharedTableTruncatingIntegerFieldsAndClearsTheEnemyBox) {
    balance->Show();
    auto* health = RowOf(enemyTab, UIDevBalanceEnemyEnum::RegularEnemyHealth);
    auto* damage = RowOf(enemyTab, UIDevBalanceEnemyEnum::RegularEnemyDamage);
    // The same text goes into an integer field and a float field: health keeps 12, cut off rather
    // than rounded to 13, and damage keeps 12.7.
    Enter(health, "12.7");
    Enter(damage, "12.7");
    // What the next wave reads: the table MConfig hands out.
    EXPECT_EQ(config->EnemyBalance()->Items[0].RegularEnemyHealth, 12);
    EXPECT_FLOAT_EQ(config->EnemyBalance()->Items[0].RegularEnemyDamage, 12.7f);
    EXPECT_EQ(health->Label(), "RegularEnemyHealth: 12");
    EXPECT_EQ(damage->Label(), "RegularEnemyDamage: 12.7");
    // The log line repeats the typed 12.7 and not the stored 12, and it appears once for one edit.
    EXPECT_EQ(Logged().Count("<b>[UIDevBalanceEnemyItem]:</b> Successfully edit RegularEnemyHealth, new value: 12.7"), 1);
    EXPECT_EQ(health->GetSceneObject().GetComponentInChildren<Engine::InputField>()->Text(), "");
    // Reopening the wave reads the edited value back.
    enemyTab->SetWave(0);
    // The row is looked up again instead of reusing health, because showing a wave builds new rows
    // and the old pointer would no longer be the visible one.
    EXPECT_EQ(RowOf(enemyTab, UIDevBalanceEnemyEnum::RegularEnemyHealth)->Label(), "RegularEnemyHealth: 12");
}

TEST_F(DevToolsTest, PlayerTabsEditTheirOwnTablesAndKeepTheText) {
    // Compares object identity, not contents: each tab must hold the very table MConfig hands out,
    // and the two tabs must not be wired the wrong way round.
    ASSERT_EQ(menuTab->PlayerConfig(), config->PlayerBalanceMenu().Get());
    ASSERT_EQ(playerTab->PlayerConfig(), config->PlayerBalance().Get());
    balance->Show();
    balance->SetTab(UIDevBalanceTabEnum::Player);
    EXPECT_FALSE(enemyTab->GetSceneObject().ActiveSelf());
    ASSERT_EQ(playerTab->Items().size(), 8u);
    EXPECT_EQ(playerTab->GetDropdown()->Option(0), "Level 1");
    auto* price = RowOf(playerTab, UIDevBalancePlayerEnum::DamagePrice);
    auto* damage = RowOf(playerTab, UIDevBalancePlayerEnum::Damage);
    Enter(price, "12.7");
    Enter(damage, "12.7");
    EXPECT_EQ(config->PlayerBalance()->Items[0].DamagePrice, 12);
    EXPECT_FLOAT_EQ(config->PlayerBalance()->Items[0].Damage, 12.7f);
    EXPECT_EQ(price->Label(), "DamagePrice: 12");
    // Unlike an enemy row, a player row leaves the typed text in its box, so the box still says
    // 12.7 while the label shows the stored 12.
    EXPECT_EQ(price->GetSceneObject().GetComponentInChildren<Engine::InputField>()->Text(), "12.7");

    // Both tables are read before the edit. The old menu value proves that 999.5 is a real change,
    // and the old round value proves that the same index in the other table was not written.
    const float menuHp = config->PlayerBalanceMenu()->Items[3].Hp;
    const float roundHp = config->PlayerBalance()->Items[3].Hp;
    balance->SetTab(UIDevBalanceTabEnum::PlayerMenu);
    // Choosing option 3 shows Items[3], so the Hp row has to be looked up after this call.
    menuTab->GetDropdown()->SetValue(3);
    Enter(RowOf(menuTab, UIDevBalancePlayerEnum::Hp), "999.5");
    EXPECT_FLOAT_EQ(config->PlayerBalanceMenu()->Items[3].Hp, 999.5f);
    EXPECT_NE(menuHp, 999.5f);
    EXPECT_FLOAT_EQ(config->PlayerBalance()->Items[3].Hp, roundHp);  // the in-round table untouched
}

TEST_F(DevToolsTest, TextsThatAreNotNumbersChangeNothing) {
    balance->Show();
    auto* health = RowOf(enemyTab, UIDevBalanceEnemyEnum::BigEnemyHealth);
    // A copy, not a reference, so it keeps the values from before the edits.
    const auto before = Waves()[0];
    const std::string label = health->Label();
    // Several of these would pass a lenient parser: std::stof reads "12abc" as 12 and "1.2.3" as
    // 1.2, and it accepts "nan" and "inf". The whole text has to be a finite number before
    // anything is written.
    for (const char* text : {"", "abc", "12abc", "1.2.3", "nan", "inf", " ", "-"}) {
        Enter(health, text);
        EXPECT_EQ(Waves()[0].BigEnemyHealth, before.BigEnemyHealth) << text;
        EXPECT_EQ(health->Label(), label) << text;
    }
    for (const std::string& line : Logged().AllTexts()) EXPECT_EQ(line.find("Successfully edit"), std::string::npos) << line;
    // The value 3 is the first one past the three tabs, and SetTab must reject it by throwing.
    EXPECT_THROW(balance->SetTab(static_cast<UIDevBalanceTabEnum>(3)), Engine::ArgumentOutOfRangeError);
    try {
        // Row types end at 20, so 21 is the first invalid one. The call and Result() both sit
        // inside the try, so the exception is caught whichever of them raises it.
        health->SetWaveIndexAndType(0, static_cast<UIDevBalanceEnemyEnum>(21)).Result();
        FAIL() << "no failure";
    } catch (const Engine::ArgumentOutOfRangeError& e) {
        // The parameter name shows that the type was rejected and not the wave index, which is a
        // valid 0 here.
        EXPECT_EQ(e.ParamName(), "_type");
    }
}

TEST_F(DevToolsTest, CurrencyButtonsAddAThousandAndCloseThePanel) {
    devPanel->Show();
    // The panel is given a frame after it is first shown, and the clicks start only once it
    // reports ready.
    Frames(1);
    ASSERT_TRUE(devPanel->IsReady());
    const int money = data->Money.Value(), gems = data->Gems.Value();
    ButtonNamed(devPanel, "AddMoneyButton")->Click();
    EXPECT_EQ(data->Money.Value(), money + 1000);
    // The new balance is in the store as soon as Click returns, since no frame runs in between.
    EXPECT_EQ(Engine::KeyValueStore::Current().GetInt("Money", 0), money + 1000);
    EXPECT_FALSE(devPanel->GetSceneObject().ActiveSelf());
    // The money button closed the panel, so it is shown again before the gems button is tried.
    devPanel->Show();
    ButtonNamed(devPanel, "AddGemsButton")->Click();
    EXPECT_EQ(data->Gems.Value(), gems + 1000);
    EXPECT_FALSE(devPanel->GetSceneObject().ActiveSelf());
}

TEST_F(DevToolsTest, TheWipeEmptiesTheStoreQuitsTwoFramesLaterAndTheNextStartIsAFreshInstall) {
    // These values all differ from those of a fresh install, so the checks at the end cannot pass
    // by accident.
    data->Money.SetValue(5000);
    data->Level.SetValue(7);
    data->TutorialCompleted.SetValue(true);
    devPanel->Show();
    Frames(1);
    ButtonNamed(devPanel, "WipeButton")->Click();
    EXPECT_EQ(Engine::KeyValueStore::Current().Count(), 0u);
    Frames(1);
    // The quit is delayed: after one frame it has not been requested, after the second it has.
    EXPECT_FALSE(Loop().QuitRequested());
    Frames(1);
    EXPECT_TRUE(Loop().QuitRequested());
    // The store must still be empty at this point, which shows that nothing wrote the old values
    // back while the quit was pending.
    EXPECT_EQ(Engine::KeyValueStore::Current().Count(), 0u);
    // The data manager binding again from the emptied store, as at the next start.
    data->GetSceneObject().SetActive(false);
    data->GetSceneObject().SetActive(true);
    Frames(1);
    // With no keys left in the store the manager falls back to its starting values, 80 money and
    // 50 gems, instead of the 5000 set above.
    EXPECT_EQ(data->Money.Value(), 80);
    EXPECT_EQ(data->Gems.Value(), 50);
    EXPECT_EQ(data->Level.Value(), 0);
    EXPECT_FALSE(data->TutorialCompleted.Value());
}

TEST_F(DevToolsTest, TheButtonPanelHidesBothPanelsWhenShownAndOpensThemFromItsButtons) {
    // Both panels are opened first, so that finding them hidden afterwards proves something.
    balance->Show();
    devPanel->Show();
    devButton->GetSceneObject().SetActive(true);
    Frames(1);
    // Shown the way the UI manager shows a window-dependent panel.
    struct Access : UIPDevButton {
        // OnShowBegin is not callable from a test. A derived struct may name it through its own
        // type, and the resulting member pointer still applies to a plain UIPDevButton, so no cast
        // is needed.
        static void Begin(UIPDevButton* p) { (p->*(&Access::OnShowBegin))(); }
    };
    Access::Begin(devButton);
    EXPECT_FALSE(balance->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(devPanel->GetSceneObject().ActiveSelf());
    ASSERT_TRUE(UIPDevButton::DevToolsAllowed());  // a development build
    ButtonNamed(devButton, "BalanceButton")->Click();
    EXPECT_TRUE(balance->GetSceneObject().ActiveSelf());
    // Opening through the button must also fill the enemy tab, exactly as a direct Show does.
    EXPECT_EQ(enemyTab->Items().size(), 21u);
    ButtonNamed(devButton, "DevButton")->Click();
    EXPECT_TRUE(devPanel->GetSceneObject().ActiveSelf());
}

// A real frame of the balance editor through the renderer (SDL's offscreen driver, Mesa's software
// GL), written to the test's temporary folder as balance_editor.png. Skipped without a GL context.
class OffscreenDevToolsTest : public DevToolsTest {
protected:
    // The window is half the 1080 by 1920 layout in each direction, so a layout position is halved
    // to find its pixel.
    OffscreenDevToolsTest() : DevToolsTest(Testing::OffscreenOptions(540, 960)) {}
};

TEST_F(OffscreenDevToolsTest, TheBalanceEditorDrawsReadableRows) {
    try {
        runtime.Service<Engine::Platform>();  // opens the offscreen window
    } catch (const Engine::WindowError& e) {
        GTEST_SKIP() << e.what();
    }
    auto& renderer = runtime.Service<Engine::Renderer>();
    balance->Show();
    Frames(1);
    // The capture has to be requested before the frame it records. The frame above gives the newly
    // shown panel a chance to settle first.
    renderer.CaptureNextFrame();
    Frames(1);
    const Engine::Render::Image& img = renderer.LastCapture();
    ASSERT_EQ(img.Width(), Engine::Screen::Width());
    // The variable redirects the picture to a chosen folder. getenv returns null when it is unset,
    // and the test's temporary folder is used instead.
    const char* out = std::getenv("QUORRIN_SCREENSHOT_DIR");
    const auto dir = std::filesystem::path(out ? out : testing::TempDir());
    img.WritePng((dir / "balance_editor.png").string());
    // The selected tab's button is green; rows are the dark row colour with bright text inside.
    const float s = img.Width() / 1080.0f;
    // Takes layout units and scales them to pixels. At a width of 540 the scale is 0.5, so the tab
    // sample at (30, 1810) reads pixel (15, 905).
    auto at = [&](float ux, float uy) { return img.At(int(ux * s), int(uy * s)); };
    const auto tab = at(30, 1920 - 110);  // beside the label
    EXPECT_GT(tab.g, 200);
    EXPECT_LT(tab.r, 60);
    int bright = 0;
    // Scans the area of one row, layout x 40 to 700 and y 1496 to 1560, which at half scale is 330
    // by 32 pixels. More than 20 pixels with a channel average above 200 count as visible text, so
    // the check does not depend on exact glyph shapes.
    for (int x = int(40 * s); x < int(700 * s); ++x)
        for (int y = int((1920 - 360 - 64) * s); y < int((1920 - 360) * s); ++y) {
            const auto p = img.At(x, y);
            bright += (p.r + p.g + p.b) / 3 > 200 ? 1 : 0;
        }
    EXPECT_GT(bright, 20);
}

}  // namespace
