#pragma once
// A small CPU particle system. Particles live in world space: they start at the object's position
// (within `radius`), fly out inside a cone of `spreadAngle` degrees around the object's up axis,
// fall with `gravity` x 9.81 m/s^2 and fade from the start to the end colour over their lifetime.
// The simulation runs on game time in every runtime, headless included, so IsPlaying and the main
// duration behave the same with or without a window; only drawing needs one.

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"

namespace Engine {

/// One live particle, as read and written by GetParticles / SetParticles.
struct Particle {
    Vec3 position;       ///< world units
    Vec3 velocity;       ///< world units per second
    Color color;         ///< current colour
    float size = 0;      ///< current diameter in world units
    float age = 0;       ///< seconds since emission
    float lifetime = 1;  ///< seconds it lives in total
};

class ParticleSystem : public Behaviour {
    ENGINE_REFLECTED(ParticleSystem)
public:
    /// Starts emitting from time 0 (the burst first); does nothing while already playing.
    void Play();
    /// Stops emitting; live particles fade out unless `clear` removes them at once.
    void Stop(bool clear = false);
    /// From Play until Stop, or until a non-looping system's main duration is over and its last
    /// particle has died.
    bool IsPlaying() const { return _playing; }
    /// Still emitting (playing and, unless looping, inside the main duration).
    bool IsEmitting() const;
    /// Emits `count` particles now (playing or not); limited by the maximum particle count.
    void Emit(int count);
    void Clear() { _particles.clear(); }

    /// The main duration in seconds: how long one cycle emits.
    float Duration() const { return _duration; }
    void SetDuration(float seconds);
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    bool PlayOnEnable() const { return _playOnEnable; }
    void SetPlayOnEnable(bool play) { _playOnEnable = play; }
    /// Seconds since Play, wrapping with the duration when looping.
    float Time() const { return _time; }

    float StartLifetime() const { return _startLifetime; }
    void SetStartLifetime(float seconds);
    float StartSpeed() const { return _startSpeed; }
    void SetStartSpeed(float speed) { _startSpeed = speed; }
    float StartSize() const { return _startSize; }
    void SetStartSize(float size) { _startSize = size; }
    /// Size at the end of a particle's life, as a factor of its start size.
    float EndSizeFactor() const { return _endSizeFactor; }
    void SetEndSizeFactor(float factor) { _endSizeFactor = factor; }
    const Color& StartColor() const { return _startColor; }
    void SetStartColor(const Color& c) { _startColor = c; }
    const Color& EndColor() const { return _endColor; }
    void SetEndColor(const Color& c) { _endColor = c; }
    /// Multiplies 9.81 m/s^2 downward; 0 floats, negative rises.
    float Gravity() const { return _gravity; }
    void SetGravity(float factor) { _gravity = factor; }
    /// Particles per second while emitting; 0 or more.
    float RateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float rate);
    /// Particles emitted at once at the start of every cycle.
    int BurstCount() const { return _burstCount; }
    void SetBurstCount(int count);
    int MaxParticles() const { return _maxParticles; }
    void SetMaxParticles(int count);
    float SpreadAngle() const { return _spreadAngle; }
    void SetSpreadAngle(float degrees) { _spreadAngle = Clamp(degrees, 0, 180); }
    float Radius() const { return _radius; }
    void SetRadius(float radius) { _radius = radius < 0 ? 0 : radius; }

    /// The live particles (valid until the next simulation step or SetParticles).
    const std::vector<Particle>& GetParticles() const { return _particles; }
    std::size_t ParticleCount() const { return _particles.size(); }
    /// Replaces the live particles (at most MaxParticles are kept).
    void SetParticles(std::vector<Particle> particles);
    /// Advances the simulation by `seconds` (what EachFrame does with the frame's game time).
    void Simulate(float seconds);

protected:
    void WhenEnabled() override;
    void WhenDisabled() override;
    void EachFrame() override;

private:
    void EmitOne();
    void BeginCycle();

    float _duration = 5;
    bool _looping = false;
    bool _playOnEnable = true;
    float _startLifetime = 1;
    float _startSpeed = 5;
    float _startSize = 0.2f;
    float _endSizeFactor = 1;
    Color _startColor = Color::White();
    Color _endColor{1, 1, 1, 0};
    float _gravity = 0;
    float _rateOverTime = 10;
    int _burstCount = 0;
    int _maxParticles = 1000;
    float _spreadAngle = 25;
    float _radius = 0;
    std::int64_t _seed = 0;  ///< 0: derived from the object's id

    bool _playing = false;
    bool _seeded = false;
    float _time = 0;
    float _emitDebt = 0;
    std::vector<Particle> _particles;
    RandomGenerator _rng;
};

}  // namespace Engine
