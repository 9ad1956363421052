/*
 * Turns an image into at most one quad. Populate starts from the whole rectangle and the sprite's
 * UVs, or the full 0..1 range without a sprite, then for a filled image trims position and UV on
 * the same side by the same fraction, so the sprite is cropped and not squeezed.
 */
#include "engine/ui/image.h"

namespace Engine {

ENGINE_ENUM(ImageType) {
    ReflectEnum<ImageType>({{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}},
                           "Engine.UI.ImageType");
}
ENGINE_ENUM(FillMethod) {
    ReflectEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}},
                            "Engine.UI.FillMethod");
}

ENGINE_REFLECT(Image, "Engine.UI.Image") {
    r.Base<Graphic>()
        .Field("sprite", &Image::_sprite)
        .Field("type", &Image::_type)
        .Field("fillMethod", &Image::_fillMethod)
        .Field("fillOrigin", &Image::_fillOrigin)
        .Field("fillAmount", &Image::_fillAmount);
}

void Image::SetFillOrigin(int origin) {
    if (origin != 0 && origin != 1) throw ArgumentOutOfRangeError("origin", "0 is the left or bottom, 1 the right or top.");
    _fillOrigin = origin;
}

void Image::Populate(const Rect& rect, const Color& color, std::vector<LocalQuad>& out) {
    float x0 = rect.x, x1 = rect.xMax(), y0 = rect.y, y1 = rect.yMax();
    // Sprite UVs: v grows down the image, so the top edge takes v0.
    float u0 = 0, u1 = 1, vTop = 0, vBottom = 1;
    Render::TextureId tex = 0;
    if (Sprite* s = _sprite.Get()) {
        const Vec4 uv = s->Uv();
        u0 = uv.x, vTop = uv.y, u1 = uv.z, vBottom = uv.w;
        tex = s->Texture();
    }
    if (_type == ImageType::Filled) {
        // Clamped again because reflection is given the field itself, without the setter's clamp.
        const float f = Clamp01(_fillAmount);
        if (f <= 0) return;
        const bool fromStart = _fillOrigin == 0;
        if (_fillMethod == FillMethod::Horizontal) {
            // With x from 0 to 200, u from 0 to 1 and f 0.25, origin 0 keeps x 0..50 and u
            // 0..0.25; origin 1 keeps x 150..200 and u 0.75..1.
            if (fromStart) { x1 = x0 + (x1 - x0) * f; u1 = u0 + (u1 - u0) * f; }
            else { x0 = x1 - (x1 - x0) * f; u0 = u1 - (u1 - u0) * f; }
        } else {
            // With v running from 0 at the top to 1 at the bottom, a fill of 0.25 from the bottom
            // moves vTop to 0.75.
            if (fromStart) { y1 = y0 + (y1 - y0) * f; vTop = vBottom + (vTop - vBottom) * f; }
            else { y0 = y1 - (y1 - y0) * f; vBottom = vTop + (vBottom - vTop) * f; }
        }
    }
    LocalQuad q;
    q.p[0] = {x0, y0}, q.p[1] = {x0, y1}, q.p[2] = {x1, y1}, q.p[3] = {x1, y0};
    q.uv[0] = {u0, vBottom}, q.uv[1] = {u0, vTop}, q.uv[2] = {u1, vTop}, q.uv[3] = {u1, vBottom};
    q.color = color;
    q.texture = tex;
    out.push_back(q);
}

}  // namespace Engine
