#pragma once
// A picture (a UI image, a world sprite renderer, or both on the same object) that takes a colour
// from the current colour scheme; CSColorSchemePictureColor applies it. A picture component on an
// object with neither logs an error and removes itself.

#include <map>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "framework/ecs/entity_component.h"
#include "game/presentation/color_schemes_types.h"

namespace Oskerra::Quorrin::Components {

using SchemesColorsDictionary = std::map<Configs::ColorSchemes, Engine::Color>;

class CColorSchemePictureColor : public Trevalo::Core::ECS::EntityComponent<CColorSchemePictureColor> {
    ENGINE_REFLECTED(CColorSchemePictureColor)
public:
    // Found on the component's own object when it is created.
    Engine::Handle<Engine::Image> TargetImage;
    bool ImageVariant = false;
    Engine::Handle<Engine::SpriteRenderer> TargetSpriteRenderer;
    bool SpriteRendererVariant = false;

    /// Per scheme; a scheme without entry leaves the picture unchanged (logged on each change).
    SchemesColorsDictionary SchemesColors;

protected:
    void OnComponentCreation() override;
};

}  // namespace Oskerra::Quorrin::Components
