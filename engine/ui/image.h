#pragma once
// A coloured rectangle, optionally showing a sprite, optionally filled only in part (progress bars).

#include "engine/core/reflected.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace Engine {

enum class ImageType {
    Simple,  ///< the whole rectangle
    Filled,  ///< the part given by the fill amount
};
ENGINE_REFLECTED_ENUM(ImageType)

enum class FillMethod {
    Horizontal,  ///< grows from the left (origin 0) or the right (origin 1)
    Vertical,    ///< grows from the bottom (origin 0) or the top (origin 1)
};
ENGINE_REFLECTED_ENUM(FillMethod)

class Image : public Graphic {
    ENGINE_REFLECTED(Image)
public:
    /// May be null: a plain coloured rectangle.
    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    /// 0 starts at the left or bottom, 1 at the right or top; other values throw.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin);
    /// 0..1 (clamped); used by Filled images.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = Clamp01(amount); }

    void Populate(const Rect& rect, const Color& color, std::vector<LocalQuad>& out) override;

private:
    Handle<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1;
};

}  // namespace Engine
