/*
 * Stops the game's start on content that fails its check, and supplies the check for the scene the
 * loading screen depends on. RefuseBrokenContent condenses a whole report into one exception,
 * while CheckMainScene hands its finding to the context it was given.
 */
#include "game/app/content_refusal.h"

#include <filesystem>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_checker.h"
#include "engine/assets/content_error.h"
#include "engine/assets/content_root.h"
#include "engine/assets/content_validators.h"
#include "game/config/app_consts.h"

namespace Oskerra::Quorrin::AppCore {

void ContentRefusal::RefuseBrokenContent() {
    // Into the runtime's database: the start then finds what the check loaded.
    const Engine::ContentCheckReport report = Engine::ContentChecker::Run(false, Engine::AssetDatabase::Current());
    if (report.Ok()) return;
    const Engine::ContentIssue* first = nullptr;
    int failures = 0;
    for (const Engine::ContentIssue& issue : report.issues) {
        // Warnings alone never refuse the content, and they stay out of the count: two warnings
        // and three failures read as the first failure plus "and 2 more".
        if (issue.kind == Engine::ContentIssue::Kind::Warning) continue;
        if (!first) first = &issue;
        ++failures;
    }
    std::string more;
    if (failures > 1) more = " (and " + std::to_string(failures - 1) + " more: `quorrin content check` lists them)";
    // The line is the check's own, which already names the file and the JSON path.
    throw Engine::ContentError("the content is refused", "", first->text + more);
}

void ContentRefusal::CheckMainScene(AppLoader&, Engine::ValidationContext& context) {
    const std::string path = Engine::AssetDatabase::ScenePath(AppConsts::MainSceneName);
    std::error_code ec;
    // With the error_code overload a file-system error does not throw; exists returns false and
    // the scene is reported as missing.
    if (!std::filesystem::exists(Engine::ContentRoot::FileOf(path), ec))
        context.Error(std::string("loads the scene \"") + AppConsts::MainSceneName + "\", but " + Engine::ContentRoot::DisplayName(path) +
                      " is missing; the game would stay on the loading screen");
}

}  // namespace Oskerra::Quorrin::AppCore
