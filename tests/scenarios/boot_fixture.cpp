/*
 * Starts the real game inside a test and drives it frame by frame. Boot starts the app on the
 * test's runtime and steps frames until it reports itself initialized, and the accessors then
 * resolve managers from the running game. Stored progress and patched content have to be in place
 * before Boot. Input, the content root and the app's own state are static, so the destructor
 * resets them for the next test.
 */
#include "tests/scenarios/boot_fixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "engine/assets/content_root.h"
#include "engine/core/type_name.h"
#include "engine/core/errors.h"
#include "engine/platform/platform.h"
#include "framework/managers/managers.h"
#include "game/app/app_boot.h"
#include "game/app/app_core.h"
#include "game/config/mconfig.h"
#include "game/gameplay/level_data.h"

namespace Scenarios {

namespace fs = std::filesystem;
using namespace Oskerra::Quorrin;
using Trevalo::Core::ManagersCore::Managers;

BootTest::BootTest() {
    Engine::ContentRoot::Set("");
    Engine::Input::Reset();
    runtime.Service<Engine::Platform>();  // headless: input is applied each frame
}

BootTest::~BootTest() {
    Engine::Input::Reset();
    Engine::ContentRoot::Set("");
    AppCore::AppCore::ResetForNewRun();
    // The copy sits in a "content" folder inside its own random folder, so the parent is removed
    // to take both. The error code keeps a failed removal from throwing out of the destructor.
    if (!patchedRoot.empty()) {
        std::error_code ec;
        fs::remove_all(patchedRoot.parent_path(), ec);
    }
}

bool BootTest::Boot(float seconds) {
    AppCore::AppBoot::Start(runtime);
    return StepUntil([] { return AppCore::AppCore::AppInitialized.Value(); }, seconds);
}

// Only prepares the content and does not start the app, so Boot must be called afterwards. The
// first occurrence of the text is replaced, and a missing one throws so that a stale patch cannot
// go unnoticed.
void BootTest::BootFromPatchedContent(const std::string& contentPath, const std::string& from, const std::string& to) {
    const fs::path real = Engine::ContentRoot::Get();
    std::random_device rd;
    patchedRoot = fs::temp_directory_path() / ("quorrin-boot-" + std::to_string(rd())) / "content";
    fs::create_directories(patchedRoot.parent_path());
    fs::copy(real, patchedRoot, fs::copy_options::recursive);
    std::ifstream in(patchedRoot / contentPath);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    const auto at = s.find(from);
    if (at == std::string::npos) throw Engine::KeyNotFoundError(from + " is not in " + contentPath);
    s.replace(at, from.size(), to);
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before the content root moves to it.
    std::ofstream(patchedRoot / contentPath, std::ios::trunc) << s;
    Engine::ContentRoot::Set(patchedRoot.string());
}

bool BootTest::StepUntil(const std::function<bool()>& done, float seconds) {
    // Time is counted at 60 frames a second, so 2 seconds allow 120 steps. The condition is tested
    // before each step and once after the last, so even zero seconds tests it once.
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        Frames(1);
    }
    return done();
}

// Holds the key for one frame and releases it for another, so the game sees both changes.
void BootTest::Press(Engine::Key key) {
    Engine::Input::InjectKey(key, true);
    Frames(1);
    Engine::Input::InjectKey(key, false);
    Frames(1);
}

AppManagers::MData* BootTest::Data() { return Managers::Resolve<AppManagers::MData>(); }
AppManagers::MGame* BootTest::Game() { return Managers::Resolve<AppManagers::MGame>(); }

bool BootTest::BootToMenu(int level) {
    Store().SetInt("TutorialCompleted", 1);
    Store().SetInt("Level", level);
    return Boot() && StepUntil([this] { return CurrentWindowName() == "UIWMain"; });
}

// Zeroes the enemy counts of every wave, the first included, in the live table. The caller sets
// the enemies it wants on the returned row.
Configs::EnemyBalanceItem& BootTest::OnlyTheFirstWave() {
    auto* config = Managers::Resolve<AppManagers::MConfig>();
    if (!config || !config->EnemyBalance() || config->EnemyBalance()->Items.empty())
        throw Engine::InvalidOperationError("the balance is not loaded: boot first");
    for (Configs::EnemyBalanceItem& row : config->EnemyBalance()->Items)
        row.RegularEnemiesNumber = row.FastEnemiesNumber = row.BigEnemiesNumber = row.BossEnemiesNumber = 0;
    return config->EnemyBalance()->Items[0];
}
AppManagers::MWorld* BootTest::WorldManager() { return Managers::Resolve<AppManagers::MWorld>(); }
Trevalo::Core::UI::UIManager* BootTest::Ui() { return Managers::Resolve<Trevalo::Core::UI::UIManager>(); }

// An empty name means that there is no UI manager yet or no window open, so it can be polled
// during the boot.
std::string BootTest::CurrentWindowName() {
    auto* ui = Ui();
    if (!ui) return "";
    Trevalo::Core::UI::UIWindow* w = ui->CurrentWindow().Value().Get();
    return w ? Engine::TypeName::ShortOf(*w) : "";
}

int BootTest::LevelInstances() { return static_cast<int>(World().FindObjectsOfType<Core::LevelData>().size()); }

}  // namespace Scenarios
