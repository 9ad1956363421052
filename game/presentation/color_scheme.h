#pragma once
// One colour scheme: the shared materials it recolours and the colour it writes into each of them.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "engine/render/material.h"

namespace Oskerra::Quorrin::Configs {

struct MaterialColor {
    ENGINE_REFLECTED_RECORD(MaterialColor)
    /// The material's name, for display.
    std::string MaterialName;
    /// The shared material written to (not owned).
    Engine::Handle<Engine::Material> TargetMaterial;
    /// The colour written into the material's main colour.
    Engine::ReactiveValue<Engine::Color> ShemeColor{Engine::Color::White()};
};

class ColorScheme : public Engine::Object {
    ENGINE_REFLECTED(ColorScheme)
public:
    /// The materials this scheme recolours, each at most once; their colours before the scheme is
    /// written are restored when another scheme replaces it.
    std::vector<Engine::Handle<Engine::Material>> ColoredMaterialsList;
    /// The colours written, in order.
    std::vector<MaterialColor> SchemeColors;

    /// The edit-time correction: drops empty materials, adds an entry for each material without one,
    /// drops entries for materials not in the list and repeated entries (the first stays). Returns
    /// whether anything changed. A material listed twice is left for the run-time failure.
    bool Validate();
};

}  // namespace Oskerra::Quorrin::Configs
