// The edit-time correction of a colour scheme, run through the content validators as
// `quorrin content check` runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/content_checker.h"
#include "engine/assets/content_root.h"
#include "engine/assets/content_validators.h"
#include "engine/render/material.h"
#include "game/presentation/color_scheme.h"

namespace {

using Oskerra::Quorrin::Configs::ColorScheme;
using Oskerra::Quorrin::Configs::MaterialColor;

// Three named materials for the schemes to point at. The tests declare this before the scheme, so
// the materials outlive the pointers to them.
struct Materials {
    Materials() {
        a.SetName("Floor");
        b.SetName("Wall");
        c.SetName("Accent");
    }
    Engine::Material a, b, c;
};

// The entry name is empty by default. Describe leaves empty names out, so an entry that the
// validation added stands out by its name.
MaterialColor Entry(Engine::Material* m, Engine::Color colour, std::string name = "") {
    MaterialColor e;
    e.MaterialName = std::move(name);
    e.TargetMaterial = m;
    e.ShemeColor = colour;
    return e;
}

/// "<name>=<r>" for each entry: enough to tell entries apart in these cases.
std::vector<std::string> Describe(const ColorScheme& s) {
    // An entry with red 0.5 on Floor becomes "Floor=5", and a named white one on Wall becomes
    // "Wall=10:Wall". Red is multiplied by ten and cut to a whole number, and the other channels
    // are not shown.
    std::vector<std::string> out;
    for (const auto& e : s.SchemeColors)
        out.push_back((e.TargetMaterial ? e.TargetMaterial->Name() : "null") + "=" + std::to_string(static_cast<int>(e.ShemeColor.Value().r * 10)) +
                      (e.MaterialName.empty() ? "" : ":" + e.MaterialName));
    return out;
}

TEST(ColorSchemeValidationTest, EmptyMaterialsGoMissingEntriesAreAddedStrayAndRepeatedEntriesGo) {
    Materials m;
    ColorScheme scheme;
    // Both forms of an empty material are covered, a null pointer and a default handle.
    scheme.ColoredMaterialsList = {&m.a, nullptr, &m.b, Engine::Handle<Engine::Material>()};
    // The entries cover a material that is not listed, one listed twice in the entries and one
    // that is null, while the listed Wall has no entry at all.
    scheme.SchemeColors = {Entry(&m.c, {0.9f, 0, 0, 1}), Entry(&m.a, {0.5f, 0, 0, 1}), Entry(nullptr, {0.1f, 0, 0, 1}),
                           Entry(&m.a, {0.3f, 0, 0, 1})};
    Engine::ValidationContext context("colour_schemes/Scheme1.json");
    Engine::ContentValidators::Run(scheme, context);

    // The size is asserted because the lines below index into the list. The remaining materials
    // keep their order.
    ASSERT_EQ(scheme.ColoredMaterialsList.size(), 2u);
    EXPECT_EQ(scheme.ColoredMaterialsList[0].Get(), &m.a);
    EXPECT_EQ(scheme.ColoredMaterialsList[1].Get(), &m.b);
    // The Wall entry was added (named after its material, white), the Accent and null entries went as
    // not listed, the second Floor entry as a repeat.
    EXPECT_EQ(Describe(scheme), (std::vector<std::string>{"Floor=5", "Wall=10:Wall"}));
    // Validate returns whether it changed something, so a corrected scheme has to give false.
    // Otherwise the content check would ask for the same fix again and again.
    EXPECT_FALSE(scheme.Validate()) << "corrected once, nothing is left to correct";
}

TEST(ColorSchemeValidationTest, AValidSchemeIsLeftAsItIsAndADuplicateMaterialIsNotRemoved) {
    Materials m;
    ColorScheme scheme;
    scheme.ColoredMaterialsList = {&m.a, &m.b};
    // The entries are in a different order from the material list, and this order must survive.
    scheme.SchemeColors = {Entry(&m.b, {0.2f, 0, 0, 1}), Entry(&m.a, {0.4f, 0, 0, 1})};
    EXPECT_FALSE(scheme.Validate());
    EXPECT_EQ(Describe(scheme), (std::vector<std::string>{"Wall=2", "Floor=4"}));

    // The list is now Floor, Wall, Floor. Every material has its entry, so nothing counts as wrong
    // and the repeat stays in the list.
    scheme.ColoredMaterialsList.emplace_back(&m.a);
    EXPECT_FALSE(scheme.Validate());
    EXPECT_EQ(scheme.ColoredMaterialsList.size(), 3u);
}

// `quorrin content check` over a scheme and a difficulty configuration that both need the
// correction: reported without --fix, written with it, and clean afterwards.
TEST(ColorSchemeValidationTest, TheContentCheckReportsAndFixesTheCorrections) {
    // The random suffix keeps test runs that happen at the same time out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("quorrin-schemes-" + std::to_string(std::random_device{}()));
    // Creates the parent directories first, since an output stream does not. The stream is a
    // temporary that closes at the end of its statement, so the file is complete before the
    // checker reads it.
    auto write = [&](const std::string& path, const std::string& text) {
        std::filesystem::create_directories((dir / path).parent_path());
        std::ofstream(dir / path) << text;
    };
    write("m/A.json", R"({"type": "Engine.Material", "fields": {"color": [1, 0, 0, 1]}})");
    write("m/B.json", R"({"type": "Engine.Material", "fields": {"color": [0, 1, 0, 1]}})");
    // Needs three corrections at once: the null in the list, the missing entry for B and the
    // second entry for A.
    write("s/S.json", R"({"type": "ColorScheme", "fields": {"ColoredMaterialsList": ["asset:m/A.json", null, "asset:m/B.json"],
        "SchemeColors": [{"MaterialName": "A", "TargetMaterial": "asset:m/A.json", "ShemeColor": [0, 0, 1, 1]},
                         {"MaterialName": "A2", "TargetMaterial": "asset:m/A.json", "ShemeColor": [1, 1, 1, 1]}]}})");
    // The limits lose their fractions towards zero, so -2.7 becomes -2 and 4.9 becomes 4. The
    // negative start count is raised to 0 and the two streak lengths to 1.
    write("s/D.json", R"({"type": "DynamicDifficultyConfig", "fields": {"MinMaxDifficulties": [-2.7, 4.9], "MatchesCoundStartAfter": -3,
        "WinsInARowToIncreaseDifficulty": 0, "LosesInARowToDecreaseDifficulty": 0}})");
    // The content root is global, so the previous one is kept and put back after the checks.
    const std::string previous = Engine::ContentRoot::Get();
    Engine::ContentRoot::Set(dir.string());
    Engine::ContentCheckReport report = Engine::ContentChecker::Run(false);
    std::vector<std::string> lines;
    for (const auto& issue : report.issues) lines.push_back(issue.file + " " + (issue.kind == Engine::ContentIssue::Kind::NeedsFix ? "needs" : "other"));
    // The two materials are valid and give no issue. The assertion also guarantees the two
    // elements that the checks below index, the configuration first and the scheme second.
    ASSERT_EQ(lines, (std::vector<std::string>{"s/D.json needs", "s/S.json needs"}));
    EXPECT_NE(report.issues[0].text.find("MinMaxDifficulties = [-2.0,4.0], MatchesCoundStartAfter = 0, WinsInARowToIncreaseDifficulty = 1, "
                                         "LosesInARowToDecreaseDifficulty = 1"),
              std::string::npos)
        << report.issues[0].text;
    EXPECT_NE(report.issues[1].text.find(R"({"MaterialName":"B","TargetMaterial":"asset:m/B.json","ShemeColor":"#FFFFFFFF"})"), std::string::npos)
        << report.issues[1].text;
    // Passing true writes the corrections to the files, one fixed issue for each of the two.
    EXPECT_EQ(Engine::ContentChecker::Run(true).Count(Engine::ContentIssue::Kind::Fixed), 2);
    // A new run reads the corrected files again, so this proves that what was written is itself
    // valid.
    EXPECT_TRUE(Engine::ContentChecker::Run(false).Ok());
    Engine::ContentRoot::Set(previous);
    std::error_code ec;
    // The overload with an error code does not throw, so a failed clean-up cannot fail the test.
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
