// The main menu window on the real content: its two tabs before and after the menu tutorial, the
// money it resets at every show, and the notice of a recovered store.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>

#include "engine/storage/key_value_store.h"
#include "game/config/mdata.h"
#include "game/screens/uiw_main.h"
#include "game/screens/uiw_round_end.h"
#include "tests/game/screens/screen_boot_fixture.h"

namespace {

using namespace Oskerra::Quorrin;

class MenuWindowTest : public ScreenTests::ScreenBootTest {
protected:
    bool Open(const std::string& tab) { return In<UI::UIWMain>("SafeArea/Tabs/" + tab).ActiveInHierarchy(); }
    /// The tab's content and the active look of its button agree, and the inactive look is the opposite.
    void ExpectTabs(bool attack, bool defence, const std::string& when) {
        EXPECT_EQ(Open("AttackTab"), attack) << when;
        EXPECT_EQ(Open("DefenceTab"), defence) << when;
        for (auto [name, open] : {std::pair{"AttackTabBtn", attack}, std::pair{"DefenceTabBtn", defence}}) {
            const std::string b = std::string("SafeArea/TabButtons/") + name;
            EXPECT_EQ(In<UI::UIWMain>(b + "/Active").ActiveSelf(), open) << when << ": " << name;
            EXPECT_EQ(In<UI::UIWMain>(b + "/Inactive").ActiveSelf(), !open) << when << ": " << name;
        }
    }
    void ClickTab(const std::string& name) {
        Btn<UI::UIWMain>("SafeArea/TabButtons/" + name).Click();
        Seconds(0.15f);  // past the tab buttons' 0.1 s throttle
    }
};

TEST_F(MenuWindowTest, AfterTheMenuTutorialTheTabButtonsFollowTheDefaultState) {
    BootToMenu();
    ExpectTabs(true, false, "at show");
    // Each step starts from the state the previous one left.
    struct Step { const char* click; bool attack, defence; };
    for (Step s : {Step{"AttackTabBtn", true, false},   // the open attack tab stays open
                   Step{"DefenceTabBtn", false, true},  // switches to defence
                   Step{"DefenceTabBtn", true, false},  // the open defence tab goes back to attack
                   Step{"DefenceTabBtn", false, true}, Step{"AttackTabBtn", true, false}}) {
        ClickTab(s.click);
        ExpectTabs(s.attack, s.defence, s.click);
    }
}

TEST_F(MenuWindowTest, BeforeTheMenuTutorialNoTabIsOpen) {
    Store().SetInt("TutorialCompleted", 1);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }));
    Frames(2);
    ASSERT_FALSE(Data()->TutorialMenuCompleted.Value());
    ExpectTabs(false, false, "at show");
}

TEST_F(MenuWindowTest, EveryShowSetsMoneyTo80) {
    Store().SetInt("Money", 5);
    BootToMenu();
    EXPECT_EQ(Data()->Money.Value(), 80);
    EXPECT_EQ(Store().GetInt("Money", -1), 80);
    for (int round = 0; round < 2; ++round) {
        PlayRound();
        Data()->Money = 1234 + round;
        Press(Engine::Key::Return);  // lose
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
        Btn<UI::UIWRoundEnd>("SafeArea/ContinueButton").Click();
        ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }, 3));
        Frames(2);
        EXPECT_EQ(Data()->Money.Value(), 80) << round;
        EXPECT_EQ(Text<UI::UIWMain>("SafeArea/TopBar/Money/Amount"), "80") << round;
    }
}

// Pick-ups still flying when a round ended pay after the round's save; the menu saves them.
TEST_F(MenuWindowTest, BackInTheMenuTheStoreHoldsEverythingTheLastRoundPaid) {
    BootToMenu();
    PlayRound();
    Press(Engine::Key::Return);
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    ASSERT_FALSE(Store().HasUnsavedChanges());
    Data()->Gems = Data()->Gems.Value() + 4;  // a gem pack landing behind the round-end window
    Btn<UI::UIWRoundEnd>("SafeArea/ContinueButton").Click();
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }, 3));
    Frames(2);
    EXPECT_FALSE(Store().HasUnsavedChanges());
    EXPECT_EQ(Store().GetInt("Gems"), Data()->Gems.Value());
}

TEST(RecoveryNoticeText, SaysWhatTheOpenDidAndWhereTheDamagedFileWent) {
    using Recovery = Engine::KeyValueStore::Recovery;
    EXPECT_EQ(UI::UIWMain::RecoveryNotice(Recovery{}), "");
    EXPECT_EQ(UI::UIWMain::RecoveryNotice(Recovery{Recovery::Outcome::RestoredFromBackup, "was corrupt", {"/d/player.db.corrupt-1"}}),
              "Your progress was restored from a backup.");
    EXPECT_EQ(UI::UIWMain::RecoveryNotice(Recovery{Recovery::Outcome::Reset, "was corrupt", {"/home/p/quorrin/player.db.corrupt-1", "/x"}}),
              "Your progress could not be read and was reset; the damaged file was kept as player.db.corrupt-1 in /home/p/quorrin.");
    EXPECT_EQ(UI::UIWMain::RecoveryNotice(Recovery{Recovery::Outcome::Reset, "was missing", {}}),
              "Your progress could not be read and was reset.");
}

// Release builds log nothing, so the menu is where the player learns that the store was restored
// from its backup or reset; the notice stays until tapped, and a sound store shows none.
struct NoticeCase {
    const char* name;
    bool damaged;  ///< the store file is overwritten with garbage before the start
    bool backup;   ///< a backup of the last save remains
    std::string text;
};
void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }

class RecoveryNoticeTest : public MenuWindowTest, public testing::WithParamInterface<NoticeCase> {
protected:
    RecoveryNoticeTest() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() / ("quorrin-notice-" + std::to_string(rd()));
    }
    ~RecoveryNoticeTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_P(RecoveryNoticeTest, TellsTheMenuWhatTheStoreRecoveredFromUntilTapped) {
    const NoticeCase& c = GetParam();
    const std::string path = (dir / "player.db").string();
    {
        Engine::KeyValueStore earlier(path);
        earlier.SetInt("Gems", 777);
        ASSERT_TRUE(earlier.Save());
    }
    if (!c.backup) std::filesystem::remove(path + ".bak");
    if (c.damaged) {
        for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path + suffix);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
    }
    Engine::KeyValueStore::OpenForRuntime(runtime, path);
    const int gems = Store().GetInt("Gems");
    BootToMenu(gems);

    Engine::SceneObject& notice = In<UI::UIWMain>("SafeArea/Notice");
    ASSERT_EQ(notice.ActiveInHierarchy(), !c.text.empty());
    if (c.text.empty()) return;
    std::string text = c.text;
    if (const auto at = text.find("<kept>"); at != std::string::npos) {
        ASSERT_EQ(Store().RecoveryAtOpen().keptAs.size(), 1u);
        text.replace(at, 6, std::filesystem::path(Store().RecoveryAtOpen().keptAs[0]).filename().string() + " in " + dir.string());
    }
    EXPECT_EQ(Text<UI::UIWMain>("SafeArea/Notice/Text"), text);

    Btn<UI::UIWMain>("SafeArea/Notice").Click();
    EXPECT_FALSE(notice.ActiveInHierarchy());
    // Seen once is enough: back in the menu after a round it stays away.
    PlayRound();
    Press(Engine::Key::Return);
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWRoundEnd"; }));
    Btn<UI::UIWRoundEnd>("SafeArea/ContinueButton").Click();
    ASSERT_TRUE(StepUntil([this] { return CurrentWindowName() == "UIWMain"; }, 3));
    EXPECT_FALSE(notice.ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, RecoveryNoticeTest,
    testing::Values(NoticeCase{"Sound", false, true, ""},
                    NoticeCase{"RestoredFromTheBackup", true, true, "Your progress was restored from a backup."},
                    NoticeCase{"ResetWithoutABackup", true, false,
                               "Your progress could not be read and was reset; the damaged file was kept as <kept>."}),
    [](const testing::TestParamInfo<NoticeCase>& info) { return std::string(info.param.name); });

}  // namespace
