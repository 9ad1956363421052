#pragma once
// The sky behind the arena as a gradient that follows the colour scheme: the camera clears to a
// vertical gradient whose top and bottom colours are those of two shared materials, which the
// colour schemes recolour like any other (so each scheme has its own sky). The horizon colour sits
// where the ground ends on screen (the far point given in content), the top colour at the top; below
// that line the view is the ground's colour, so the arena never floats in a void at any aspect.

#include "engine/core/math.h"
#include "engine/core/reflection.h"
#include "engine/render/material.h"
#include "framework/managers/mb_with_log.h"

namespace Engine { class Camera; }

namespace Oskerra::Quorrin::AppManagers {

class SkyGradient : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(SkyGradient)
public:
    /// Writes the materials' colours into the camera's gradient (also done every frame).
    void Apply();

protected:
    void WhenCreated() override;
    void EachFrame() override;

private:
    Engine::Handle<Engine::Material> _top;
    Engine::Handle<Engine::Material> _bottom;
    Engine::Handle<Engine::Material> _ground;  ///< below the horizon: the land beyond the arena (optional)
    Engine::Vec3 _horizonPoint{0, 0, 60};  ///< a world point on the far edge of the ground
    Engine::Handle<Engine::Camera> _camera;
};

}  // namespace Oskerra::Quorrin::AppManagers
