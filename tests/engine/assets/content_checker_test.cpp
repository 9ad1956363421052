// `content check`: every file loaded, every error reported once, validators run, --fix writes back.
#include <gtest/gtest.h>

#include "engine/assets/content_checker.h"
#include "engine/assets/content_validators.h"
#include "tests/engine/assets/content_fixture.h"

using namespace Engine;

namespace AssetTest {
namespace {

// Like the level list's check: both ends of the interval are clamped to the list's indices.
void CheckSettings(Settings& s, ValidationContext& v) {
    // The cast comes before the subtraction, so an empty list gives -1 instead of a wrapped
    // unsigned value. Two levels give last = 1, which turns the interval [-2, 9] into [0, 1].
    const int last = static_cast<int>(s.levels.size()) - 1;
    // The upper bound is applied last and so wins when the bounds cross: with no levels, 0 is
    // pulled down to -1 for both ends. std::clamp requires ordered bounds and could not replace
    // this.
    s.interval.x = std::min(std::max(s.interval.x, 0), last);
    s.interval.y = std::min(std::max(s.interval.y, 0), last);
    if (s.levels.empty()) v.Warning("no levels");
}
// The two limits act differently. A negative range is changed in the object, which the checker
// reports as a value to fix; a range above 100 stays as it is and becomes an error. Exactly 100
// passes.
void CheckTurret(Turret& t, ValidationContext& v) {
    if (t.range < 0) t.range = 0;
    if (t.range > 100) v.Error("range above 100");
}

class ContentCheckerTest : public ContentTest {
protected:
  ContentCheckerTest() {
      ContentValidators::Register<Settings>(&CheckSettings);
      ContentValidators::Register<Turret>(&CheckTurret);
  }

    // Keeps the report's order, so one vector comparison covers the texts, their order and the
    // number of issues.
    static std::vector<std::string> Lines(const ContentCheckReport& r) {
        std::vector<std::string> out;
        for (const auto& i : r.issues) out.push_back(i.text);
        return out;
    }
};

// The interval is an array here but an object with x and y after the fix, so the rewrite also
// changes the notation of a repaired field.
const char* const kLevels = R"({
  "type": "Tests.Settings",
  "fields": {
    "levels": ["asset:templates/Gun.json", "asset:templates/Gun.json"],
    "interval": [-2, 9],
    "rows": [{"health": 3}]
  }
})";

TEST_F(ContentCheckerTest, ReportsChangesWithoutWritingThemUnlessFixing) {
    Write("configs/Levels.json", kLevels);
    Write("templates/Gun.json", R"({"components": [{"type": "Tests.Turret", "fields": {"range": -5, "muzzle": "#"}}, {"type": "Tests.Turret"}]})");
    ContentCheckReport report = ContentChecker::Run(false);
    // Gun.json is named twice by Levels.json and is also a file of its own, yet it counts once.
    EXPECT_EQ(report.filesChecked, 2);
    EXPECT_FALSE(report.Ok());
    EXPECT_EQ(Lines(report), (std::vector<std::string>{
                                 "content/configs/Levels.json: /fields: needs --fix: interval = {\"x\":0,\"y\":1}",
                                 "content/templates/Gun.json: /components/0/fields: needs --fix: range = 0.0",
                             }));
    EXPECT_EQ(Read("configs/Levels.json"), kLevels);

    report = ContentChecker::Run(true);
    // Ok() holds although the report still lists two Fixed issues, so it does not mean an empty
    // issue list.
    EXPECT_TRUE(report.Ok());
    EXPECT_EQ(report.Count(ContentIssue::Kind::Fixed), 2);
    // Only the changed field is rewritten; the file's other keys and their order stay.
    EXPECT_EQ(Read("configs/Levels.json"), R"({
  "type": "Tests.Settings",
  "fields": {
    "levels": [
      "asset:templates/Gun.json",
      "asset:templates/Gun.json"
    ],
    "interval": {
      "x": 0,
      "y": 1
    },
    "rows": [
      {
        "health": 3
      }
    ]
  }
}
)");
    EXPECT_NE(Read("templates/Gun.json").find(R"("range": 0.0)"), std::string::npos);
    EXPECT_NE(Read("templates/Gun.json").find(R"("muzzle": "#")"), std::string::npos);
    // A third run finds nothing: the written values load again and pass the same validators
    // unchanged.
    EXPECT_TRUE(ContentChecker::Run(false).issues.empty());
}

TEST_F(ContentCheckerTest, EveryBrokenFileIsReportedOnceAndValidatorMessagesCarryTheirObject) {
    Write("paints/Bad.json", R"({"type": "Tests.Paint", "fields": {"colour": true}})");
    Write("templates/UsesBad.json", R"({"components": [{"type": "Tests.Turret", "fields": {"paint": "asset:paints/Bad.json"}}]})");
    Write("templates/Far.json", R"({"name": "Far", "children": [{"name": "Head", "components": [{"type": "Tests.Turret", "fields": {"range": 500}}]}]})");
    Write("configs/Empty.json", R"({"type": "Tests.Settings"})");
    Write("scenes/MainScene.json", R"({"objects": [{"name": "Tower", "components": [{"type": "Tests.Turret", "fields": {"range": -1, "muzzle": "#Tower"}}]}]})");
    Write("notes.txt", "not content");
    ContentCheckReport report = ContentChecker::Run(false);
    EXPECT_EQ(report.filesChecked, 5);
    // UsesBad.json has no line of its own: the fault it meets belongs to Bad.json and is listed
    // there. It still counts among the five files, while notes.txt does not.
    EXPECT_EQ(Lines(report), (std::vector<std::string>{
                                 "content/configs/Empty.json: /fields: warning: Tests.Settings: no levels",
                                 "content/configs/Empty.json: /fields: needs --fix: interval = {\"x\":-1,\"y\":-1}",
                                 "content/paints/Bad.json: /fields/colour: expected a colour (\"#RRGGBBAA\" or [r, g, b, a]), got a boolean",
                                 "content/scenes/MainScene.json: /objects/0/components/0/fields: needs --fix: range = 0.0",
                                 "content/templates/Far.json: /children/0/components/0/fields: error: Far/Head (Tests.Turret): range above 100",
                             }));
    EXPECT_EQ(report.Count(ContentIssue::Kind::LoadError), 1);
    EXPECT_FALSE(report.Ok());

    // Fixing writes scenes back too, and the reference must stay the authored text "#Tower".
    ContentChecker::Run(true);
    EXPECT_NE(Read("scenes/MainScene.json").find(R"("range": 0.0)"), std::string::npos);
    EXPECT_NE(Read("scenes/MainScene.json").find(R"("muzzle": "#Tower")"), std::string::npos);
}

TEST_F(ContentCheckerTest, AnEmptyContentFolderIsFine) {
    ContentCheckReport report = ContentChecker::Run(false);
    EXPECT_TRUE(report.Ok());
    EXPECT_EQ(report.filesChecked, 0);
}

}  // namespace
}  // namespace AssetTest
