#include "game/presentation/c_color_scheme_picture_sprite.h"

#include "game/presentation/color_scheme_picture.h"

namespace Oskerra::Quorrin::Components {

// The targets and variant flags are found again on every creation; only the map is content.
ENGINE_REFLECT(CColorSchemePictureSprite, "Oskerra.Quorrin.Components.CColorSchemePictureSprite") {
    r.Base<Trevalo::Core::ECS::EntityComponent<>>().Field("SchemesSprites", &CColorSchemePictureSprite::SchemesSprites);
}

void CColorSchemePictureSprite::OnComponentCreation() { FindColorSchemePictureTargets(*this, "[CColorSchemePictureSprite]: "); }

}  // namespace Oskerra::Quorrin::Components
