#pragma once
// A shared surface description. Renderers hold a handle to one Material; changing its colour
// changes every renderer that uses it (colour schemes repaint the world this way).

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"

namespace Engine {

class Material : public Object {
    ENGINE_REFLECTED(Material)
public:
    Material() = default;
    explicit Material(const Color& color, bool lit = true) : _color(color), _lit(lit) {}

    /// The main colour (linear RGBA 0..1); alpha below 1 draws the surface blended.
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color) { _color = color; }
    /// Lit by the directional light plus ambient; unlit surfaces show their colour as is.
    bool IsLit() const { return _lit; }
    void SetLit(bool lit) { _lit = lit; }

private:
    Color _color = Color::White();
    bool _lit = true;
};

}  // namespace Engine
