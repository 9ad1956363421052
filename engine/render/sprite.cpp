/*
 * Turns a sprite's texture id and pixel rectangle into the UV corners and world size a renderer
 * needs. PixelRect settles which rectangle counts, and Uv and WorldSize both build on it.
 */
#include "engine/render/sprite.h"

#include "engine/core/errors.h"
#include "engine/core/main_loop.h"

namespace Engine {
namespace {
// Texture ids name textures of the current runtime's batch; outside a runtime none is known.
const Render::UiBatch::TextureData* TextureOf(Render::TextureId id) {
    Runtime* runtime = Runtime::TryCurrent();
    return id != 0 && runtime ? runtime->Service<Render::UiBatch>().Texture(id) : nullptr;
}
}  // namespace

ENGINE_REFLECT(Sprite, "Engine.Sprite") {
    r.Field("texture", &Sprite::_texture).Field("rect", &Sprite::_rect).Field("pixelsPerUnit", &Sprite::_pixelsPerUnit);
}

Sprite::Sprite(Render::TextureId texture, const Rect& rect, float pixelsPerUnit) : _texture(texture) {
    SetRect(rect);
    SetPixelsPerUnit(pixelsPerUnit);
}

void Sprite::SetPixelsPerUnit(float ppu) {
    // Written as a negated test so that NaN is rejected too.
    if (!(ppu > 0)) throw ArgumentOutOfRangeError("pixelsPerUnit", "Pixels per unit must be positive.");
    _pixelsPerUnit = ppu;
}

Rect Sprite::PixelRect() const {
    if (_rect.z > 0 && _rect.w > 0) return {_rect.x, _rect.y, _rect.z, _rect.w};
    const auto* t = TextureOf(_texture);
    if (_texture == 0) return {0, 0, 1, 1};
    return t ? Rect{0, 0, float(t->width), float(t->height)} : Rect{};
}

Vec4 Sprite::Uv() const {
    const auto* t = TextureOf(_texture);
    Rect r = PixelRect();
    if (!t || t->width <= 0 || t->height <= 0) return {0, 0, 1, 1};
    // On a 256 x 128 texture the rectangle {64, 32, 64, 32} gives {0.25, 0.25, 0.5, 0.5}.
    return {r.x / t->width, r.y / t->height, r.xMax() / t->width, r.yMax() / t->height};
}

Vec2 Sprite::WorldSize() const {
    Rect r = PixelRect();
    // Reflection binds the field directly, without the setter's check, so a value of 0 or less
    // falls back to 100 here.
    float ppu = _pixelsPerUnit > 0 ? _pixelsPerUnit : 100;
    return {r.width / ppu, r.height / ppu};
}

}  // namespace Engine
