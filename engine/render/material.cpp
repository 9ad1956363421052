/*
 * Registers a material's colour and lit flag as reflected fields.
 */
#include "engine/render/material.h"

namespace Engine {

ENGINE_REFLECT(Material, "Engine.Material") {
    r.Field("color", &Material::_color).Field("lit", &Material::_lit);
}

}  // namespace Engine
