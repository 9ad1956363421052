/*
 * Flies particles by rewriting their positions and colours once per frame from a coroutine. The
 * start values are captured before the first frame, and each later frame is computed from them and
 * the elapsed time, so errors do not build up. The system is held by handle because it may be
 * destroyed while the routine waits; the flight then ends without the callback.
 */
#include "game/legacy_ui/ui_base_particles.h"

#include <algorithm>

#include "engine/async/awaitables.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/particle_system.h"

namespace Oskerra::Quorrin::FrameworkUI {

ENGINE_REFLECT(UIBaseParticles, "Oskerra.Quorrin.FrameworkUI.UIBaseParticles") { r.Base<Engine::Behaviour>(); }

// The vectors and the callback are taken by value so that the coroutine owns them across its
// suspensions.
Engine::Task<> UIBaseParticles::CurveMovement(Engine::ParticleSystem* system, int particlesCount, Engine::Vec3 offset,
                                              std::vector<Engine::Vec3> finishPositions, std::vector<Engine::Color> finishColors, float duration,
                                              std::function<void()> callback) {
    if (!system) throw Engine::ArgumentNullError("system");
    Engine::Handle<Engine::ParticleSystem> ps(system);
    // A negative count becomes 0 before the cast, which would otherwise wrap to a huge number.
    // Asking for 20 with 12 live particles takes 12.
    const std::size_t taken = std::min<std::size_t>(static_cast<std::size_t>(std::max(particlesCount, 0)), system->ParticleCount());
    if (finishPositions.size() < taken) throw Engine::ArgumentOutOfRangeError("finishPositions", "fewer finish positions than particles");
    if (finishColors.size() < taken) throw Engine::ArgumentOutOfRangeError("finishColors", "fewer finish colours than particles");

    std::vector<Engine::Vec3> startPositions;
    std::vector<Engine::Color> startColors;
    for (std::size_t i = 0; i < taken; ++i) {
        startPositions.push_back(system->GetParticles()[i].position);
        startColors.push_back(system->GetParticles()[i].color);
    }

    float elapsed = 0;
    while (elapsed < duration) {
        if (!ps) co_return;
        std::vector<Engine::Particle> particles = ps->GetParticles();
        // A duration of 0 or less never enters the loop, so this does not divide by zero.
        const float t = elapsed / duration;
        const float ct = Engine::Clamp01(t);
        // The live count can differ from the count at the start, so both limits are checked.
        for (std::size_t i = 0; i < particles.size() && i < taken; ++i) {
            const Engine::Vec3& p0 = startPositions[i];
            const Engine::Vec3 p1 = p0 + offset;
            const Engine::Vec3& p2 = finishPositions[i];
            const float u = 1 - t;
            // Quadratic Bezier. On one axis, with start 0, offset 4, finish 10 and t 0.5, this
            // gives 0 + 4 * 0.5 + 10 * 0.25 = 4.5.
            const Engine::Vec3 p = p0 * (u * u) + p1 * (2 * t * u) + p2 * (t * t);
            particles[i].position = {p.x, p.y, 0};
            particles[i].color = Engine::Color::Lerp(startColors[i], finishColors[i], ct);
        }
        ps->SetParticles(std::move(particles));
        co_await Engine::Yield(Engine::FrameStage::AfterFrame);
        elapsed += Engine::Time::DeltaTime();
    }

    if (!ps) co_return;
    std::vector<Engine::Particle> particles = ps->GetParticles();
    // The loop stops before drawing t = 1, so the exact finish positions are written here.
    for (std::size_t i = 0; i < particles.size() && i < taken; ++i) particles[i].position = finishPositions[i];
    ps->SetParticles(std::move(particles));
    ps->Stop();
    ps->GetSceneObject().SetActive(false);
    if (callback) callback();
}

}  // namespace Oskerra::Quorrin::FrameworkUI
