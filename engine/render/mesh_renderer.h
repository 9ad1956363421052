#pragma once
// Draws a primitive mesh with the object's transform and a shared material. Without a material (or
// once it is destroyed) the mesh draws in magenta, so a missing reference shows on screen.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace Engine {

class MeshRenderer : public Behaviour {
    ENGINE_REFLECTED(MeshRenderer)
public:
    PrimitiveType Mesh() const { return _mesh; }
    /// Throws ArgumentOutOfRangeError for PrimitiveType::Count.
    void SetMesh(PrimitiveType mesh);
    /// The shared material (not owned); null when none is set or it was destroyed.
    Material* GetMaterial() const { return _material.Get(); }
    void SetMaterial(Material* material) { _material = material; }
    /// A colour drawn instead of the material's for this renderer only (a hit flash), until cleared;
    /// the material and every other renderer that shares it are untouched. Not serialized.
    void SetColorOverride(const Color& color) {
        _override = color;
        _hasOverride = true;
    }
    void ClearColorOverride() { _hasOverride = false; }
    bool HasColorOverride() const { return _hasOverride; }
    const Color& ColorOverride() const { return _override; }

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;

private:
    PrimitiveType _mesh = PrimitiveType::Cube;
    Handle<Material> _material;
    Color _override;
    bool _hasOverride = false;
};

}  // namespace Engine
