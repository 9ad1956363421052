#pragma once
// How the colour scheme is chosen: a forced scheme, or a change rule; and the scheme of materials
// for each colour scheme (a scheme may be missing: the materials then keep their default colours).

#include <map>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "game/presentation/color_scheme.h"
#include "game/presentation/color_schemes_types.h"

namespace Oskerra::Quorrin::Configs {

using MaterialsSchemesDictionary = std::map<ColorSchemes, Engine::Handle<ColorScheme>>;

class ColorSchemesConfig : public Engine::Object {
    ENGINE_REFLECTED(ColorSchemesConfig)
public:
    /// True: ForcedScheme is applied at start and never changes.
    bool ForceSpecificScheme = false;
    ColorSchemes ForcedScheme = ColorSchemes::ColorScheme1;
    ColorSchemeChangeLogic ChangeLogic = ColorSchemeChangeLogic::RandomEveryLevel;
    /// Wins per change (RandomEveryXCompletedLevels) or levels per scheme (ChangeWithLevelProgression).
    int Interval = 1;
    MaterialsSchemesDictionary MaterialsSchemes;
    /// Written over the current scheme while the player's colour-blind-safe setting is on: materials
    /// that must tell apart by lightness, not by hue alone (unset: the setting changes nothing).
    Engine::Handle<ColorScheme> ColourBlindScheme;

    /// True exactly for the two rules that read Interval (the editor shows it only then).
    bool _showInterval() const {
        return ChangeLogic == ColorSchemeChangeLogic::RandomEveryXCompletedLevels || ChangeLogic == ColorSchemeChangeLogic::ChangeWithLevelProgression;
    }
};

}  // namespace Oskerra::Quorrin::Configs
