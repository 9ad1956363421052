/*
 * Simulates particles on the CPU in world space. Play opens a cycle with its burst; each step then
 * ages, moves and fades the live particles, removes the dead and, while playing, turns elapsed
 * time into new ones. Bursts, the rate and direct calls all go through Emit, which stops at the
 * maximum count. Stop ends only the emission: Simulate still carries the remaining particles to
 * the end of their lives.
 */
#include "engine/render/particle_system.h"

#include <cmath>

#include "engine/core/errors.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/render_registry.h"

namespace Engine {

ENGINE_REFLECT(ParticleSystem, "Engine.ParticleSystem") {
    r.Field("duration", &ParticleSystem::_duration)
        .Field("looping", &ParticleSystem::_looping)
        .Field("playOnEnable", &ParticleSystem::_playOnEnable)
        .Field("startLifetime", &ParticleSystem::_startLifetime)
        .Field("startSpeed", &ParticleSystem::_startSpeed)
        .Field("startSize", &ParticleSystem::_startSize)
        .Field("endSizeFactor", &ParticleSystem::_endSizeFactor)
        .Field("startColor", &ParticleSystem::_startColor)
        .Field("endColor", &ParticleSystem::_endColor)
        .Field("gravity", &ParticleSystem::_gravity)
        .Field("rateOverTime", &ParticleSystem::_rateOverTime)
        .Field("burstCount", &ParticleSystem::_burstCount)
        .Field("maxParticles", &ParticleSystem::_maxParticles)
        .Field("spreadAngle", &ParticleSystem::_spreadAngle)
        .Field("radius", &ParticleSystem::_radius)
        .Field("seed", &ParticleSystem::_seed);
}

// Written as a negated test so that NaN is rejected too. Simulate subtracts the duration until the
// time falls below it, which a zero would never achieve.
void ParticleSystem::SetDuration(float seconds) {
    if (!(seconds > 0)) throw ArgumentOutOfRangeError("seconds", "A particle system's duration must be positive.");
    _duration = seconds;
}
void ParticleSystem::SetStartLifetime(float seconds) {
    if (!(seconds > 0)) throw ArgumentOutOfRangeError("seconds", "A particle's lifetime must be positive.");
    _startLifetime = seconds;
}
void ParticleSystem::SetRateOverTime(float rate) {
    if (!(rate >= 0)) throw ArgumentOutOfRangeError("rate", "The emission rate must be 0 or more.");
    _rateOverTime = rate;
}
void ParticleSystem::SetBurstCount(int count) {
    if (count < 0) throw ArgumentOutOfRangeError("count", "The burst count must be 0 or more.");
    _burstCount = count;
}
void ParticleSystem::SetMaxParticles(int count) {
    if (count < 0) throw ArgumentOutOfRangeError("count", "The maximum particle count must be 0 or more.");
    _maxParticles = count;
    // Cuts from the end of the list, where Emit appends, so the newest particles go first.
    if (_particles.size() > static_cast<std::size_t>(count)) _particles.resize(count);
}

bool ParticleSystem::IsEmitting() const { return _playing && (_looping || _time < _duration); }

void ParticleSystem::Play() {
    if (_playing) return;
    _playing = true;
    _time = 0;
    BeginCycle();
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) _particles.clear();
}

void ParticleSystem::BeginCycle() {
    _emitDebt = 0;
    Emit(_burstCount);
}

void ParticleSystem::Emit(int count) {
    // The maximum is raised to 0 before the cast, since a negative value would turn into a huge
    // unsigned limit.
    for (int i = 0; i < count && _particles.size() < static_cast<std::size_t>(std::max(_maxParticles, 0)); ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Seeding happens once, at the first particle; a seed changed later has no effect on this
    // system.
    if (!_seeded) {
        // Each system draws from its own generator: effects never shift the game's random sequence.
        _rng.Seed(_seed != 0 ? static_cast<std::uint64_t>(_seed) : InstanceId() * 0x9E3779B97F4A7C15ull + 1);
        _seeded = true;
    }
    const Transform& t = GetTransform();
    // A direction inside the cone around the object's up axis, uniform over the cap's area.
    float cosMax = std::cos(_spreadAngle * kDeg2Rad);
    // Drawing the cosine evenly, not the angle, keeps directions from crowding around the axis.
    // With a spread of 25 degrees cosMax is about 0.906: a draw of 0 gives 1, straight up, and a
    // draw of 1 gives the cone's edge.
    float cosA = Lerp(1.0f, cosMax, _rng.Value());
    float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    float phi = _rng.Range(0.0f, 2 * kPi);
    Vec3 local{sinA * std::cos(phi), cosA, sinA * std::sin(phi)};
    Vec3 dir = t.Rotation() * local;
    Vec3 offset;
    if (_radius > 0) {
        Vec2 c = _rng.InsideUnitCircle();
        offset = t.Rotation() * Vec3{c.x * _radius, 0, c.y * _radius};
    }
    Particle p;
    p.position = t.Position() + offset;
    p.velocity = dir * _startSpeed;
    p.color = _startColor;
    p.size = _startSize;
    // Simulate divides age by lifetime, so a particle never starts with zero.
    p.lifetime = _startLifetime > 0 ? _startLifetime : 1e-3f;
    _particles.push_back(p);
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
    if (particles.size() > static_cast<std::size_t>(std::max(_maxParticles, 0))) particles.resize(std::max(_maxParticles, 0));
    _particles = std::move(particles);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0)) return;
    const float g = 9.81f * _gravity;
    for (auto& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so gravity already acts in the same step: with factor
        // 1 and dt 0.1, a resting particle gains 0.981 downward and drops 0.0981.
        p.velocity.y -= g * dt;
        p.position += p.velocity * dt;
        float k = Clamp01(p.age / p.lifetime);
        // Colour and size are recomputed from the system's current settings, so changing those
        // alters live particles, and values given through SetParticles last only until the next
        // step.
        p.color = Color::Lerp(_startColor, _endColor, k);
        p.size = _startSize * Lerp(1.0f, _endSizeFactor, k);
    }
    // The dead leave before emission, which frees their places under the maximum for this step's
    // new particles.
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!_playing) return;
    // Emission over the part of this step that lies inside the cycle.
    float before = _time;
    _time += dt;
    float emitting = dt;
    // A last step that crosses the end emits only for its inside part: duration 5, before 4.9 and
    // dt 0.3 leave 0.1 s. Later steps, waiting for the last particles to die, get 0.
    if (!_looping && _time >= _duration) emitting = std::max(0.0f, _duration - before);
    _emitDebt += emitting * _rateOverTime;
    // Whole particles are emitted and the fraction carries over: at rate 10 and dt 0.016 the debt
    // grows by 0.16, reaches 1.12 on the seventh step, emits one and keeps 0.12.
    int n = static_cast<int>(_emitDebt);
    _emitDebt -= n;
    Emit(n);
    if (_looping) {
        // One long step may finish several cycles, each opening with its own burst: duration 5 and
        // time 15.2 give three and leave 0.2.
        while (_time >= _duration) {
            _time -= _duration;
            BeginCycle();
        }
    } else if (_time >= _duration && _particles.empty()) {
        _playing = false;
    }
}

void ParticleSystem::WhenEnabled() {
    RenderRegistry::Get().particles.Add(this);
    // Disabling leaves the playing state alone, so a system enabled again in mid-cycle continues
    // from its old time without a new burst.
    if (_playOnEnable) Play();
}

void ParticleSystem::WhenDisabled() { RenderRegistry::Get().particles.Remove(this); }

void ParticleSystem::EachFrame() { Simulate(Time::DeltaTime()); }

}  // namespace Engine
