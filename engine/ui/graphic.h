#pragma once
// Base of everything a canvas draws: a colour, whether it catches pointer input, and the quads it
// produces in its element's local space. A graphic needs a RectTransform; one is added when the
// graphic is created on an object that has a plain transform.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/render/ui_batch.h"

namespace Engine {

class RectTransform;

/// A quad in the element's local space (corners bottom-left, top-left, top-right, bottom-right).
struct LocalQuad {
    Vec2 p[4];
    Vec2 uv[4];
    Color color;
    Render::TextureId texture = 0;
};

class Graphic : public Behaviour {
    ENGINE_REFLECTED(Graphic)
public:
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    /// False: pointer input passes through this graphic.
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }
    /// Multiplies the colour when drawn; widgets set it for their state tints (not serialized).
    const Color& Tint() const { return _tint; }
    void SetTint(const Color& c) { _tint = c; }
    /// The element's RectTransform, or nullptr when the object has a plain transform.
    RectTransform* GetRectTransform() const;

    /// Adds this graphic's quads for a local rectangle, coloured `color` (colour x tint x group alpha).
    virtual void Populate(const Rect& rect, const Color& color, std::vector<LocalQuad>& out) = 0;
    /// Whether a local point hits the graphic; the default is the whole rectangle.
    virtual bool HitTest(Vec2 local, const Rect& rect) const;

protected:
    void WhenCreated() override;

    Color _color = Color::White();
    bool _raycastTarget = true;
    Color _tint = Color::White();
};

}  // namespace Engine
