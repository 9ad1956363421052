// The edit-time correction of a colour scheme, run through the content validators as
// `quorrin content check` runs it.
#include <gtest/gtest.h>

#include "engine/assets/content_validators.h"
#include "engine/render/material.h"
#include "game/presentation/color_scheme.h"

namespace {

using Oskerra::Quorrin::Configs::ColorScheme;
using Oskerra::Quorrin::Configs::MaterialColor;

struct Materials {
    Materials() {
        a.SetName("Floor");
        b.SetName("Wall");
        c.SetName("Accent");
    }
    Engine::Material a, b, c;
};

MaterialColor Entry(Engine::Material* m, Engine::Color colour, std::string name = "") {
    MaterialColor e;
    e.MaterialName = std::move(name);
    e.TargetMaterial = m;
    e.ShemeColor = colour;
    return e;
}

/// "<name>=<r>" for each entry: enough to tell entries apart in these cases.
std::vector<std::string> Describe(const ColorScheme& s) {
    std::vector<std::string> out;
    for (const auto& e : s.SchemeColors)
        out.push_back((e.TargetMaterial ? e.TargetMaterial->Name() : "null") + "=" + std::to_string(static_cast<int>(e.ShemeColor.Value().r * 10)) +
                      (e.MaterialName.empty() ? "" : ":" + e.MaterialName));
    return out;
}

TEST(ColorSchemeValidationTest, EmptyMaterialsGoMissingEntriesAreAddedStrayAndRepeatedEntriesGo) {
    Materials m;
    ColorScheme scheme;
    scheme.ColoredMaterialsList = {&m.a, nullptr, &m.b, Engine::Handle<Engine::Material>()};
    scheme.SchemeColors = {Entry(&m.c, {0.9f, 0, 0, 1}), Entry(&m.a, {0.5f, 0, 0, 1}), Entry(nullptr, {0.1f, 0, 0, 1}),
                           Entry(&m.a, {0.3f, 0, 0, 1})};
    Engine::ValidationContext context("colour_schemes/Scheme1.json");
    Engine::ContentValidators::Run(scheme, context);

    ASSERT_EQ(scheme.ColoredMaterialsList.size(), 2u);
    EXPECT_EQ(scheme.ColoredMaterialsList[0].Get(), &m.a);
    EXPECT_EQ(scheme.ColoredMaterialsList[1].Get(), &m.b);
    // The Wall entry was added (named after its material, white), the Accent and null entries went as
    // not listed, the second Floor entry as a repeat.
    EXPECT_EQ(Describe(scheme), (std::vector<std::string>{"Floor=5", "Wall=10:Wall"}));
    EXPECT_FALSE(scheme.Validate()) << "corrected once, nothing is left to correct";
}

TEST(ColorSchemeValidationTest, AValidSchemeIsLeftAsItIsAndADuplicateMaterialIsNotRemoved) {
    Materials m;
    ColorScheme scheme;
    scheme.ColoredMaterialsList = {&m.a, &m.b};
    scheme.SchemeColors = {Entry(&m.b, {0.2f, 0, 0, 1}), Entry(&m.a, {0.4f, 0, 0, 1})};
    EXPECT_FALSE(scheme.Validate());
    EXPECT_EQ(Describe(scheme), (std::vector<std::string>{"Wall=2", "Floor=4"}));

    scheme.ColoredMaterialsList.emplace_back(&m.a);
    EXPECT_FALSE(scheme.Validate());
    EXPECT_EQ(scheme.ColoredMaterialsList.size(), 3u);
}

}  // namespace
