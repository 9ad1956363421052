#pragma once
// A picture: a rectangle of a texture in the current runtime's UI batch (engine/render/ui_batch.h).
// Sprites are shared assets; the texture is not owned by the sprite.

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/render/ui_batch.h"

namespace Engine {

class Sprite : public Object {
    ENGINE_REFLECTED(Sprite)
public:
    Sprite() = default;
    /// `rect` in texture pixels from the top-left of the image (row 0); an empty rect means the
    /// whole texture. `pixelsPerUnit` > 0 sets the world size of sprite renderers.
    Sprite(Render::TextureId texture, const Rect& rect = {}, float pixelsPerUnit = 100);

    Render::TextureId Texture() const { return _texture; }
    void SetTexture(Render::TextureId texture) { _texture = texture; }
    /// The rectangle in pixels; the whole texture when none was set (0 x 0 for an unknown texture).
    Rect PixelRect() const;
    void SetRect(const Rect& rect) { _rect = {rect.x, rect.y, rect.width, rect.height}; }
    float PixelsPerUnit() const { return _pixelsPerUnit; }
    void SetPixelsPerUnit(float ppu);
    /// UV corners (u0, v0) top-left and (u1, v1) bottom-right, v growing downward the image.
    Vec4 Uv() const;
    /// World size of the picture at scale 1.
    Vec2 WorldSize() const;

private:
    Render::TextureId _texture = 0;
    Vec4 _rect;  // x, y, width, height in pixels
    float _pixelsPerUnit = 100;
};

}  // namespace Engine
