/*
 * Each enabled light keeps itself in RenderRegistry's list, joining in WhenEnabled and leaving in
 * WhenDisabled, and Active picks the list's front entry as the light that counts.
 */
#include "engine/render/light.h"

#include "engine/core/errors.h"
#include "engine/core/transform.h"
#include "engine/render/render_registry.h"

namespace Engine {

ENGINE_ENUM(LightType) {
    ReflectEnum<LightType>({{"Directional", LightType::Directional}}, "Engine.LightType");
}

ENGINE_REFLECT(Light, "Engine.Light") {
    r.Field("type", &Light::_type).Field("color", &Light::_color).Field("intensity", &Light::_intensity);
}

Light* Light::Active() {
    const auto& all = RenderRegistry::Get().lights.Items();
    return all.empty() ? nullptr : all.front();
}

void Light::SetIntensity(float intensity) {
    // The negated test also rejects NaN, since NaN >= 0 is false.
    if (!(intensity >= 0)) throw ArgumentOutOfRangeError("intensity", "A light's intensity must be 0 or more.");
    _intensity = intensity;
}

Vec3 Light::Direction() const { return GetTransform().Forward().Normalized(); }

void Light::WhenEnabled() { RenderRegistry::Get().lights.Add(this); }
void Light::WhenDisabled() { RenderRegistry::Get().lights.Remove(this); }

}  // namespace Engine
