#pragma once
// What the two colour-scheme picture components share: the targets found on their own object when
// they are created, and their removal when there is neither.

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"

namespace Oskerra::Quorrin::Components {

/// Finds the UI image and the sprite renderer on the component's own object and sets the variant
/// flags. With neither, logs `prefix` + "<object> doesn't contain either Image nor SpriteRenderer
/// component!" and destroys the component (at the end of the frame).
template <class C>
void FindColorSchemePictureTargets(C& component, const std::string& prefix) {
    Engine::SceneObject& object = component.GetSceneObject();
    component.TargetImage = object.template GetComponent<Engine::Image>();
    component.ImageVariant = component.TargetImage != nullptr;
    component.TargetSpriteRenderer = object.template GetComponent<Engine::SpriteRenderer>();
    component.SpriteRendererVariant = component.TargetSpriteRenderer != nullptr;
    if (component.ImageVariant || component.SpriteRendererVariant) return;
    Engine::Log::Error(prefix + object.Name() + " doesn't contain either Image nor SpriteRenderer component!", &component);
    Engine::World::Current().Destroy(&component);
}

}  // namespace Oskerra::Quorrin::Components
