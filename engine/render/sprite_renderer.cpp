/*
 * Adds a renderer to the render registry's sprite list when it is enabled, removes it when it is
 * disabled, and takes its size from the sprite if there is one.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/render_registry.h"

namespace Engine {

ENGINE_REFLECT(SpriteRenderer, "Engine.SpriteRenderer") {
    r.Field("sprite", &SpriteRenderer::_sprite).Field("color", &SpriteRenderer::_color).Field("billboard", &SpriteRenderer::_billboard);
}

Vec2 SpriteRenderer::Size() const {
    const Sprite* s = _sprite.Get();
    return s ? s->WorldSize() : Vec2{1, 1};
}

void SpriteRenderer::WhenEnabled() { RenderRegistry::Get().sprites.Add(this); }
void SpriteRenderer::WhenDisabled() { RenderRegistry::Get().sprites.Remove(this); }

}  // namespace Engine
