/*
 * Registers the settings that choose and supply colour schemes with the engine's reflection, by
 * name; it holds no selection logic, and the map and ColourBlindScheme refer to schemes through
 * handles.
 */
#include "game/presentation/color_schemes_config.h"

namespace Oskerra::Quorrin::Configs {

ENGINE_REFLECT(ColorSchemesConfig, "Oskerra.Quorrin.Configs.ColorSchemesConfig") {
    r.Field("ForceSpecificScheme", &ColorSchemesConfig::ForceSpecificScheme)
        .Field("ForcedScheme", &ColorSchemesConfig::ForcedScheme)
        .Field("ChangeLogic", &ColorSchemesConfig::ChangeLogic)
        .Field("Interval", &ColorSchemesConfig::Interval)
        .Field("MaterialsSchemes", &ColorSchemesConfig::MaterialsSchemes)
        .Field("ColourBlindScheme", &ColorSchemesConfig::ColourBlindScheme);
}

}  // namespace Oskerra::Quorrin::Configs
