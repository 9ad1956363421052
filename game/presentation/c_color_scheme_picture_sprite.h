#pragma once
// A picture (a UI image, a world sprite renderer, or both on the same object) that takes a sprite (shared, not owned)
// from the current colour scheme; CSColorSchemePictureSprite applies it. A picture component on an
// object with neither logs an error and removes itself.

#include <map>

#include "engine/render/sprite.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "framework/ecs/entity_component.h"
#include "game/presentation/color_schemes_types.h"

namespace Oskerra::Quorrin::Components {

using SchemesSpritesDictionary = std::map<Configs::ColorSchemes, Engine::Handle<Engine::Sprite>>;

class CColorSchemePictureSprite : public Trevalo::Core::ECS::EntityComponent<CColorSchemePictureSprite> {
    ENGINE_REFLECTED(CColorSchemePictureSprite)
public:
    // Found on the component's own object when it is created.
    Engine::Handle<Engine::Image> TargetImage;
    bool ImageVariant = false;
    Engine::Handle<Engine::SpriteRenderer> TargetSpriteRenderer;
    bool SpriteRendererVariant = false;

    /// Per scheme; a scheme without entry leaves the picture unchanged (logged on each change).
    SchemesSpritesDictionary SchemesSprites;

protected:
    void OnComponentCreation() override;
};

}  // namespace Oskerra::Quorrin::Components
