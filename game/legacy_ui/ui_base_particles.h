#pragma once
// Particle flights of the legacy kit: takes the live particles of a particle system and flies them
// along quadratic curves to finish positions while blending their colours, then parks them there,
// stops the system, hides its object and calls back.

#include <functional>
#include <vector>

#include "engine/async/task.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace Engine { class ParticleSystem; }

namespace Oskerra::Quorrin::FrameworkUI {

/// Start and end positions and colours of a flight; ParticlesCount is the number of start positions.
struct ParticlesArgs {
    std::vector<Engine::Vec3> StartPos;
    std::vector<Engine::Vec3> EndPos;
    std::vector<Engine::Color> StartColors;  ///< 8 bits per channel when authored
    std::vector<Engine::Color> EndColors;
    int ParticlesCount() const { return static_cast<int>(StartPos.size()); }
};

class UIBaseParticles : public Engine::Behaviour {
    ENGINE_REFLECTED(UIBaseParticles)
public:
    /// Flies up to `particlesCount` live particles of `system` over `duration` seconds of game time:
    /// each from its start P0 through the control point P0 + `offset` to its finish position (x and
    /// y; z is 0 on the way), its colour blending to its finish colour. At the end every live
    /// particle sits at its finish position (x, y and z), the system is stopped, its object
    /// deactivated and `callback` (if any) invoked. With `duration` 0 all of that happens inside the
    /// call. A null system throws ArgumentNullError; fewer finish positions or colours than the
    /// particles taken throws ArgumentOutOfRangeError. The routine belongs to this behaviour.
    Engine::Task<> CurveMovement(Engine::ParticleSystem* system, int particlesCount, Engine::Vec3 offset, std::vector<Engine::Vec3> finishPositions,
                                 std::vector<Engine::Color> finishColors, float duration, std::function<void()> callback = nullptr);
};

}  // namespace Oskerra::Quorrin::FrameworkUI
