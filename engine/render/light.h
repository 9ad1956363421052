#pragma once
// A directional light: parallel rays along its transform's forward. The renderer uses the first
// enabled light on an active object; deactivating the object (or disabling the light) switches it
// off, leaving the scene lit by the ambient colour alone.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace Engine {

enum class LightType { Directional };
ENGINE_REFLECTED_ENUM(LightType)

class Light : public Behaviour {
    ENGINE_REFLECTED(Light)
public:
    /// The light that lights the scene this frame, or nullptr when every light is off.
    static Light* Active();

    LightType Type() const { return _type; }
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& c) { _color = c; }
    /// Multiplies the colour; 0 or more.
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity);
    /// World direction the light travels in (unit length).
    Vec3 Direction() const;

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    LightType _type = LightType::Directional;
    Color _color = Color::White();
    float _intensity = 1;
};

}  // namespace Engine
