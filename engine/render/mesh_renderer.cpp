/*
 * Holds which primitive and material an object is drawn with, and lists the component in the
 * render registry while it is enabled.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/errors.h"
#include "engine/render/render_registry.h"

namespace Engine {

ENGINE_REFLECT(MeshRenderer, "Engine.MeshRenderer") {
    r.Field("mesh", &MeshRenderer::_mesh).Field("material", &MeshRenderer::_material);
}

void MeshRenderer::SetMesh(PrimitiveType mesh) {
    // The cast to int also catches negative values forced into the enum.
    if (static_cast<int>(mesh) < 0 || mesh >= PrimitiveType::Count) throw ArgumentOutOfRangeError("mesh", "Not a primitive mesh.");
    _mesh = mesh;
}

void MeshRenderer::WhenEnabled() { RenderRegistry::Get().meshes.Add(this); }
void MeshRenderer::WhenDisabled() { RenderRegistry::Get().meshes.Remove(this); }

}  // namespace Engine
