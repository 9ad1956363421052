#include "game/presentation/c_color_scheme_picture_color.h"

#include "game/presentation/color_scheme_picture.h"

namespace Oskerra::Quorrin::Components {

// The targets and variant flags are found again on every creation; only the map is content.
ENGINE_REFLECT(CColorSchemePictureColor, "Oskerra.Quorrin.Components.CColorSchemePictureColor") {
    r.Base<Trevalo::Core::ECS::EntityComponent<>>().Field("SchemesColors", &CColorSchemePictureColor::SchemesColors);
}

void CColorSchemePictureColor::OnComponentCreation() { FindColorSchemePictureTargets(*this, "[CColorSchemePictureColor]: "); }

}  // namespace Oskerra::Quorrin::Components
