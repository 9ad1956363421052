#pragma once
// Draws a sprite (or, without one, a plain quad of one world unit) tinted by a colour, in the XY
// plane of its transform, visible from -Z. Billboarded renderers turn to stay parallel to the view
// plane of each camera instead, keeping only their position and scale.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/render/sprite.h"

namespace Engine {

class SpriteRenderer : public Behaviour {
    ENGINE_REFLECTED(SpriteRenderer)
public:
    /// The shared sprite (not owned); null draws a plain coloured quad.
    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* sprite) { _sprite = sprite; }
    /// Multiplies the sprite's pixels (linear RGBA 0..1).
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    bool Billboard() const { return _billboard; }
    void SetBillboard(bool billboard) { _billboard = billboard; }
    /// World size at scale 1: the sprite's, or 1 x 1 without one.
    Vec2 Size() const;

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    Handle<Sprite> _sprite;
    Color _color = Color::White();
    bool _billboard = false;
};

}  // namespace Engine
