/*
 * Finds the gameplay component at the root of a configured template and reports templates that
 * lack it. RequireAtRoot does the test for both content checks, which differ in the component
 * type, field path and wording they pass. LevelTemplate is the look-up for callers that need the
 * component itself. An empty reference gives null there and no error in the checks.
 */
#include "game/gameplay/config_templates.h"

#include <string>

#include "engine/assets/content_validators.h"
#include "game/config/core_config.h"
#include "game/config/levels_config.h"
#include "game/gameplay/currency_pack.h"
#include "game/gameplay/level_data.h"

namespace Oskerra::Quorrin::Core {

namespace {
template <class C>
void RequireAtRoot(const Engine::Handle<Engine::SceneObject>& templ, const std::string& field, const char* component,
                   const char* kind, Engine::ValidationContext& context) {
    const Engine::SceneObject* root = templ.Get();
    if (!root || root->GetComponent<C>()) return;
    // Indices start at 0, so a third level named Arena reads: Levels/2: "Arena" has no
    // Oskerra.Quorrin.Core.LevelData at its root; point it at a level template.
    context.Error(field + ": \"" + root->Name() + "\" has no " + component + " at its root; point it at " + kind);
}
}  // namespace

LevelData* LevelTemplate(const Engine::Handle<Engine::SceneObject>& levelTemplate) {
    const Engine::SceneObject* root = levelTemplate.Get();
    return root ? root->GetComponent<LevelData>() : nullptr;
}

void CheckPackTemplates(Configs::CoreConfig& config, Engine::ValidationContext& context) {
    const char* component = "Oskerra.Quorrin.Core.CurrencyPack";
    RequireAtRoot<CurrencyPack>(config.moneyPackPrefab, "moneyPackPrefab", component, "a currency pack template", context);
    RequireAtRoot<CurrencyPack>(config.gemsPackPrefab, "gemsPackPrefab", component, "a currency pack template", context);
}

void CheckLevelTemplates(Configs::LevelsConfig& config, Engine::ValidationContext& context) {
    for (std::size_t i = 0; i < config.Levels.size(); ++i)
        RequireAtRoot<LevelData>(config.Levels[i], "Levels/" + std::to_string(i), "Oskerra.Quorrin.Core.LevelData",
                                 "a level template", context);
}

}  // namespace Oskerra::Quorrin::Core
