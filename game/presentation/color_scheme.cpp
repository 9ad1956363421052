/*
 * Registers the colour scheme types with reflection and brings a scheme's two lists into
 * agreement. Validate treats ColoredMaterialsList as the authority: SchemeColors gains and loses
 * entries to match it, while the material list itself only loses empty handles.
 */
#include "game/presentation/color_scheme.h"

#include <algorithm>
#include <set>

#include "game/presentation/color_schemes_types.h"

namespace Oskerra::Quorrin::Configs {

ENGINE_ENUM(ColorSchemes) {
    Engine::ReflectEnum<ColorSchemes>({{"ColorScheme1", ColorSchemes::ColorScheme1},
                                       {"ColorScheme2", ColorSchemes::ColorScheme2},
                                       {"ColorScheme3", ColorSchemes::ColorScheme3}},
                                      "Oskerra.Quorrin.Configs.ColorSchemes");
}
ENGINE_ENUM(ColorSchemeChangeLogic) {
    Engine::ReflectEnum<ColorSchemeChangeLogic>(
        {{"RandomEveryLevel", ColorSchemeChangeLogic::RandomEveryLevel},
         {"RandomEveryXCompletedLevels", ColorSchemeChangeLogic::RandomEveryXCompletedLevels},
         {"ChangeWithLevelProgression", ColorSchemeChangeLogic::ChangeWithLevelProgression}},
        "Oskerra.Quorrin.Configs.ColorSchemeChangeLogic");
}

ENGINE_RECORD(MaterialColor, "Oskerra.Quorrin.Configs.MaterialColor") {
    r.Field("MaterialName", &MaterialColor::MaterialName)
        .Field("TargetMaterial", &MaterialColor::TargetMaterial)
        .Field("ShemeColor", &MaterialColor::ShemeColor);
}

ENGINE_REFLECT(ColorScheme, "Oskerra.Quorrin.Configs.ColorScheme") {
    r.Field("ColoredMaterialsList", &ColorScheme::ColoredMaterialsList).Field("SchemeColors", &ColorScheme::SchemeColors);
}

// The steps build on each other. With materials {A, B} and entries {A, C, A}, step 2 appends B,
// then the last pass drops C and the second A, leaving {A, B} and returning true.
bool ColorScheme::Validate() {
    bool changed = false;
    // 1. Empty (missing) materials.
    const std::size_t listed = ColoredMaterialsList.size();
    // Must run first: step 2 reads each material's name through its handle, which an empty one
    // could not give.
    std::erase_if(ColoredMaterialsList, [](const Engine::Handle<Engine::Material>& m) { return !m; });
    changed |= ColoredMaterialsList.size() != listed;

    auto inList = [this](const Engine::Material* m) {
        return m && std::any_of(ColoredMaterialsList.begin(), ColoredMaterialsList.end(), [m](const auto& h) { return h.Get() == m; });
    };
    // 2. An entry for each listed material that no entry targets.
    for (const auto& material : ColoredMaterialsList) {
        // Looks through the entries as they grow, so a material listed twice gets one new entry,
        // not two.
        const bool targeted = std::any_of(SchemeColors.begin(), SchemeColors.end(),
                                          [&](const MaterialColor& c) { return c.TargetMaterial.Get() == material.Get(); });
        if (targeted) continue;
        // The new entry keeps the default white until someone picks a colour.
        MaterialColor entry;
        entry.TargetMaterial = material;
        entry.MaterialName = material->Name();
        SchemeColors.push_back(std::move(entry));
        changed = true;
    }
    // 3. Entries whose material is not listed; 4. every entry after the first for its material.
    std::set<const Engine::Material*> seen;
    const std::size_t entries = SchemeColors.size();
    std::erase_if(SchemeColors, [&](const MaterialColor& c) {
        const Engine::Material* m = c.TargetMaterial.Get();
        // The list test comes first, so only listed materials enter seen; insert reports false for
        // a material already there, which marks the repeat. An entry with an empty target fails
        // inList and goes too.
        return !inList(m) || !seen.insert(m).second;
    });
    // Comparing sizes is enough here because this pass only removes.
    changed |= SchemeColors.size() != entries;
    return changed;
}

}  // namespace Oskerra::Quorrin::Configs
