// The templates the configuration names as plain roots: gameplay finds its component on them, and the
// content check reports a template without it, naming the field and the template.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/content_checker.h"
#include "engine/assets/content_validators.h"
#include "engine/core/scene_object.h"
#include "game/config/core_config.h"
#include "game/config/levels_config.h"
#include "game/gameplay/config_templates.h"
#include "game/gameplay/currency_pack.h"
#include "game/gameplay/level_data.h"
#include "tests/game/config/app_test.h"

namespace {

using namespace Oskerra::Quorrin;

/// Detached templates as content gives them: a level, a currency pack and a bot (neither of the two).
struct Templates {
    // The struct owns the three objects, while the cases hand out raw pointers to them with get(),
    // so an instance must outlive the configurations that point at it.
    std::unique_ptr<Engine::SceneObject> level = Engine::SceneObject::CreateDetached("Arena");
    std::unique_ptr<Engine::SceneObject> pack = Engine::SceneObject::CreateDetached("MoneyPack");
    std::unique_ptr<Engine::SceneObject> bot = Engine::SceneObject::CreateDetached("RegularBot");
    // The bot gets no component on purpose: it stands for a valid scene object that fails both
    // kinds of check.
    Templates() {
        level->AddComponent<Core::LevelData>();
        pack->AddComponent<Core::CurrencyPack>();
    }
};

// One row: how to fill the two configurations and the exact messages that must follow, in order.
// An empty list means both checks stay silent.
struct TemplateCase {
    const char* name;
    std::function<void(const Templates&, Configs::CoreConfig&, Configs::LevelsConfig&)> assign;
    std::vector<std::string> errors;  ///< of CoreConfig's check, then LevelsConfig's
};
// GoogleTest finds this overload by argument-dependent lookup and shows the case name in its
// output instead of the raw bytes of the struct.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.name; }

class ConfigTemplatesTest : public Testing::EngineTest, public testing::WithParamInterface<TemplateCase> {};

TEST_P(ConfigTemplatesTest, ATemplateWithoutTheComponentGameplayNeedsIsReported) {
    const TemplateCase& c = GetParam();
    // Declared before the configurations, so it is destroyed after them and their pointers stay
    // valid for the whole test.
    Templates t;
    Configs::CoreConfig core;
    Configs::LevelsConfig levels;
    c.assign(t, core, levels);
    Engine::ValidationContext coreContext("configs/CoreConfig.json");
    Engine::ContentValidators::Run(core, coreContext);
    Engine::ValidationContext levelsContext("configs/LevelsConfig.json");
    Engine::ContentValidators::Run(levels, levelsContext);

    // Messages are gathered from the CoreConfig context first, then from LevelsConfig, which is
    // the order the expected lists are written in.
    std::vector<std::string> errors;
    for (const auto* context : {&coreContext, &levelsContext})
        for (const Engine::ValidationMessage& m : context->Messages()) {
            EXPECT_EQ(m.severity, Engine::ValidationSeverity::Error) << m.text;
            errors.push_back(m.text);
        }
    // Comparing whole lists makes an additional, missing or reordered message fail as well as a
    // changed text.
    EXPECT_EQ(errors, c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    References, ConfigTemplatesTest,
    testing::Values(
        TemplateCase{"NothingAssigned", [](const Templates&, auto&, auto&) {}, {}},
        TemplateCase{"EachTemplateOfItsKind",
                     [](const Templates& t, Configs::CoreConfig& core, Configs::LevelsConfig& levels) {
                         // Both currency fields may share one pack template; the check looks at
                         // each field by itself.
                         core.moneyPackPrefab = t.pack.get();
                         core.gemsPackPrefab = t.pack.get();
                         // The same level twice is accepted: repeated entries give no message.
                         levels.Levels = {t.level.get(), t.level.get()};
                     },
                     {}},
        TemplateCase{"PacksThatAreALevelAndABot",
                     [](const Templates& t, Configs::CoreConfig& core, Configs::LevelsConfig&) {
                         // A LevelData at the root does not stand in for a CurrencyPack, and a
                         // root with neither component is reported in the same way.
                         core.moneyPackPrefab = t.level.get();
                         core.gemsPackPrefab = t.bot.get();
                     },
                     {"moneyPackPrefab: \"Arena\" has no Oskerra.Quorrin.Core.CurrencyPack at its root; point it at a "
                      "currency pack template",
                      "gemsPackPrefab: \"RegularBot\" has no Oskerra.Quorrin.Core.CurrencyPack at its root; point it at a "
                      "currency pack template"}},
        // An empty entry is the level list's own concern: MWorld refuses it when it is chosen.
        TemplateCase{"ALevelListWithAPackAndAnEmptyEntry",
                     [](const Templates& t, Configs::CoreConfig&, Configs::LevelsConfig& levels) {
                         // Entry 0 is a level and passes, entry 1 is the pack and is reported as
                         // Levels/1, and entry 2 is null and gives no message, so just one error
                         // is expected.
                         levels.Levels = {t.level.get(), t.pack.get(), nullptr};
                     },
                     {"Levels/1: \"MoneyPack\" has no Oskerra.Quorrin.Core.LevelData at its root; point it at a level "
                      "template"}}),
    [](const testing::TestParamInfo<TemplateCase>& info) { return std::string(info.param.name); });

TEST(ConfigTemplates, TheLevelOfATemplateIsTheLevelDataAtItsRoot) {
    Templates t;
    // Pointer equality shows that the result is the component on the template itself, not a copy.
    EXPECT_EQ(Core::LevelTemplate(t.level.get()), t.level->GetComponent<Core::LevelData>());
    // A template of another kind and a null template both give null, so a caller has one result to
    // test for.
    EXPECT_EQ(Core::LevelTemplate(t.pack.get()), nullptr);
    EXPECT_EQ(Core::LevelTemplate(nullptr), nullptr);
}

class ConfigTemplatesContentTest : public AppTesting::AppTest {};

// The same reference as authored: it loads (a template is any scene object) and the content check
// names the file, the field and the template.
TEST_F(ConfigTemplatesContentTest, TheContentCheckReportsALevelListNamingAPackTemplate) {
    CopyRealContent("templates/packs/MoneyPack.json");
    CopyRealContent("templates/materials/Money.json");
    // The list names the pack by asset path. That entry has index 0, hence Levels/0 in the
    // expected text.
    WriteContent("configs/LevelsConfig.json",
                 R"({"type": "Oskerra.Quorrin.Configs.LevelsConfig", "fields": {"Levels": ["asset:templates/packs/MoneyPack.json"]}})");
    const Engine::ContentCheckReport report = Engine::ContentChecker::Run(false);
    EXPECT_FALSE(report.Ok());
    // This has to stop the test on failure, because front() below needs a non-empty list.
    ASSERT_EQ(report.Count(Engine::ContentIssue::Kind::Error), 1);
    EXPECT_EQ(report.issues.size(), 1u);
    const Engine::ContentIssue& issue = report.issues.front();
    EXPECT_EQ(issue.file, "configs/LevelsConfig.json");
    // The text is searched in two pieces, the place within the file and the validator's message,
    // so whatever else surrounds them does not matter.
    EXPECT_NE(issue.text.find("/fields: error: "), std::string::npos) << issue.text;
    EXPECT_NE(issue.text.find("Levels/0: \"MoneyPack\" has no Oskerra.Quorrin.Core.LevelData at its root; point it at a level template"),
              std::string::npos)
        << issue.text;
}

}  // namespace
