/*
 * Measures frames of a bare navigation and physics scene, with a small behaviour standing in for
 * the game's own movement and shooting. RunRawLibraries builds the arena's boxes, then the
 * navigation mesh, then the agents, since each step rests on the one before. From then on the main
 * loop drives everything: every frame the Director stops agents near the tower and tops up the
 * bullets, and the trigger callbacks count hits and remove bullets. The hit counter is shared
 * between the Director and those callbacks, and the results are read from it before the world is
 * shut down.
 */
#include "bench/game/scenarios/raw_libraries_scenario.h"

#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_events.h"

namespace Quorrin::Bench {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kBulletSpeed = 25;     // the tower bullet: 50 N·s on 2 kg
constexpr float kBulletLifetime = 5;   // seconds
constexpr float kAttackDistance = 4;   // metres from the tower where agents stop

// The bench's bot mix with each kind's navigation and body settings, as in the bot templates: fast
// bots aim 10 m past the tower and never stop there.
struct AgentKind {
    float speed, radius, height;
    Engine::Vec3 boxCenter, boxSize;
    bool fast;
};
constexpr float kFastOvershoot = 10;
const AgentKind kRegular{2.5f, 0.4f, 1.8f, {0, 0.85f, 0}, {0.7f, 1.7f, 0.7f}, false};
const AgentKind kFast{6, 0.5f, 1.0f, {0, 0.45f, 0}, {1.1f, 0.9f, 1.6f}, true};
const AgentKind kBig{1.8f, 0.9f, 1.3f, {0, 0.6f, 0}, {1.8f, 1.2f, 2.0f}, false};
// Indexed by agent number modulo 5, so each run of five agents holds three regular, one fast and
// one big: 500 agents give 300, 100 and 100.
const AgentKind* const kMix[] = {&kRegular, &kRegular, &kFast, &kRegular, &kBig};

// Held through a shared pointer, so a bullet's callback can still count without reaching back into
// the Director.
struct Counters {
    int hits = 0;
};

// Stops agents that came within attack distance of the tower and keeps `target` bullets in flight
// from the tower toward the agents, round robin; part of the timed frame, as the game's movement and
// shooting systems are.
class Director : public Engine::Behaviour {
public:
    Engine::Vec3 tower;
    int target = 0;
    // Every kind of agent; bullets are aimed at these in list order.
    std::vector<Engine::Handle<Engine::NavAgent>> agents;
    std::vector<Engine::Handle<Engine::NavAgent>> stoppers;  // the kinds that stop at attack distance
    std::shared_ptr<Counters> counters = std::make_shared<Counters>();
    // Bullets fired and not yet seen to be gone. Only EachFrame prunes it, so between frames it
    // may still hold one that has just hit.
    std::vector<Engine::Handle<Engine::SceneObject>> live;

    int LiveCount() const { return static_cast<int>(live.size()); }

protected:
    void EachFrame() override {
        // Pruning comes first, so that a bullet lost since the last frame is replaced in this one.
        // One whose destruction is only requested already counts as gone.
        std::erase_if(live, [](const Engine::Handle<Engine::SceneObject>& b) { return !b.Get() || b.Get()->IsDestroyRequested(); });
        Engine::World& world = Engine::World::Current();
        for (const auto& handle : stoppers) {
            Engine::NavAgent* agent = handle.Get();
            if (!agent || agent->IsStopped()) continue;
            const Engine::Vec3 d = agent->GetTransform().Position() - tower;
            // Squared distance on the ground plane, height ignored: an agent 3 m off in x and 2 m
            // in z gives 13, within 16, and stops.
            if (d.x * d.x + d.z * d.z <= kAttackDistance * kAttackDistance) agent->Stop();
        }
        // The empty check also protects the modulo below from dividing by zero.
        while (LiveCount() < target && !agents.empty()) {
            Engine::NavAgent* aim = agents[_next++ % agents.size()].Get();
            if (!aim) continue;
            const Engine::Vec3 from = tower + Engine::Vec3{0, 1.75f, 0};
            Engine::Vec3 dir = aim->GetTransform().Position() + Engine::Vec3{0, 0.85f, 0} - from;
            const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z);
            // Without this check an aim point on top of the muzzle would divide by zero when the
            // direction is normalised.
            if (length < 1e-3f) continue;
            dir = dir * (1.0f / length);
            Engine::SceneObject* bullet = world.CreateObject("Bullet");
            // The muzzle height lies within the tower's 2 m tall box. Starting 1.5 m out puts a
            // nearly level shot beyond the box's corners, which are about 1.13 m from its axis, so
            // the bullet does not hit the tower itself.
            bullet->GetTransform().SetPosition(from + dir * 1.5f);
            auto* sphere = bullet->AddComponent<Engine::SphereCollider>();
            sphere->SetRadius(0.15f);
            sphere->SetIsTrigger(true);
            auto* body = bullet->AddComponent<Engine::RigidBody>();
            body->SetMass(2);
            body->SetUseGravity(false);
            body->SetVelocity(dir * kBulletSpeed);
            Engine::Handle<Engine::SceneObject> self(bullet);
            auto counters = this->counters;
            // The callback holds a handle rather than a pointer, as the bullet may be gone when it
            // runs. A bullet touching several colliders counts one hit, because the first contact
            // requests its destruction and later ones return early. The other collider is not
            // looked at, so a contact with a rock counts like one with an agent.
            bullet->AddComponent<Engine::TriggerEvents>()->SubscribeEnter([self, counters](Engine::Collider&) {
                Engine::SceneObject* b = self.Get();
                if (!b || b->IsDestroyRequested()) return;
                ++counters->hits;
                Engine::World::Current().Destroy(b);
            });
            // A bullet that touches nothing covers 125 m (25 m/s for 5 s) before it is removed.
            world.Destroy(bullet, kBulletLifetime);
            live.emplace_back(bullet);
        }
    }

private:
    // Kept across frames, so aiming resumes where the last volley ended instead of returning to
    // the first agent.
    std::size_t _next = 0;
};

// Adds one arena box as a child of `parent`. An obstacle blocks navigation and gets a collider;
// the floor is a walkable plane without one, so bullets aimed downward pass through it.
Engine::SceneObject* Box(Engine::World& world, Engine::Transform* parent, const char* name, const ArenaBox& box, bool obstacle) {
    Engine::SceneObject* o = world.CreateObject(name, parent);
    o->GetTransform().SetPosition(box.centre);
    const Engine::Vec3 size = box.size;
    auto* source = o->AddComponent<Engine::NavMeshSource>();
    source->SetShape(obstacle ? Engine::NavShape::Box : Engine::NavShape::Plane);
    source->SetArea(obstacle ? Engine::NavArea::Obstacle : Engine::NavArea::Walkable);
    source->SetSize(size);
    if (obstacle) o->AddComponent<Engine::BoxCollider>()->SetSize(size);
    return o;
}

}  // namespace

RawLibrariesResult RunRawLibraries(const RawLibrariesSettings& s) {
    const bool logWas = Engine::Log::Enabled();
    Engine::Log::SetEnabled(false);
    RawLibrariesResult r;
    {
        // The runtime lives in its own block so that it is torn down while logging is still off.
        Engine::Runtime runtime;
        Engine::World& world = runtime.GetWorld();
        Engine::MainLoop& loop = runtime.Loop();
        const ArenaLayout& layout = LayoutOf(s.arena);
        Engine::SceneObject* arena = world.CreateObject("Arena");
        // The arena's floor and obstacles; the tower is a collider without a navigation footprint.
        Box(world, &arena->GetTransform(), "Floor", layout.floor, false);
        for (const ArenaBox& rock : layout.obstacles) Box(world, &arena->GetTransform(), "Obstacle", rock, true);
        if (s.physics) {
            Engine::SceneObject* tower = world.CreateObject("Tower");
            tower->GetTransform().SetPosition(layout.tower + Engine::Vec3{0, 1, 0});
            tower->AddComponent<Engine::BoxCollider>()->SetSize({1.6f, 2, 1.6f});
        }
        // Built from the arena object, so the floor and rocks must already be its children; the
        // tower has no parent and stays out.
        Engine::NavMesh::Build(*arena);

        auto* director = world.CreateObject("Director")->AddComponent<Director>();
        director->tower = layout.tower;
        // A target of zero keeps the firing loop idle, while agents are still stopped near the
        // tower.
        director->target = s.physics ? s.bullets : 0;
        for (int i = 0; i < s.agents; ++i) {
            // The game's spawn ring (6 to 8 m around the spawn point), or the large arena's 8 to 45 m
            // around the tower, evenly by area.
            const float angle = static_cast<float>(i) * 2.399963f;  // golden angle: no two share a spot
            // Five even steps across the ring: 6, 6.5, 7, 7.5 and 8 m for a ring of 6 to 8. The
            // kind also follows i % 5, so here fast agents start at 7 m and big ones at 8 m.
            float radius = layout.ringMin + static_cast<float>(i % 5) * 0.25f * (layout.ringMax - layout.ringMin);
            if (layout.benchPlacesBots) {
                const float u = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
                // Interpolates the squared radius, because area grows with the square. For a ring
                // of 8 to 45 m, u = 0.5 gives about 32.3 m, where a plain average of 26.5 m would
                // crowd the inner part.
                radius = std::sqrt(layout.ringMin * layout.ringMin + u * (layout.ringMax * layout.ringMax - layout.ringMin * layout.ringMin));
            }
            const Engine::Vec3 dir{std::cos(angle), 0, std::sin(angle)};
            Engine::SceneObject* a = world.CreateObject("Agent");
            a->GetTransform().SetPosition(layout.ringCentre + dir * radius);
            const AgentKind& kind = *kMix[i % std::size(kMix)];
            if (s.physics) {
                auto* body = a->AddComponent<Engine::RigidBody>();
                body->SetIsKinematic(true);
                body->SetDetectOnly(true);  // as in the bot templates: only bullets reach them
                body->SetUseGravity(false);
                auto* box = a->AddComponent<Engine::BoxCollider>();
                box->SetCenter(kind.boxCenter);
                box->SetSize(kind.boxSize);
            }
            auto* agent = a->AddComponent<Engine::NavAgent>();
            agent->SetSpeed(kind.speed);
            agent->SetAcceleration(12);
            agent->SetAngularSpeed(360);
            agent->SetRadius(kind.radius);
            agent->SetHeight(kind.height);
            agent->SetStoppingDistance(0.2f);
            agent->SetAvoidance(Engine::NavAvoidance::Medium);
            const Engine::Vec3 start = a->GetTransform().Position();
            const Engine::Vec3 tower = layout.tower;
            // A fast agent's goal lies on the far side: from 7 m east of the tower it heads for a
            // point 10 m west of it.
            agent->SetDestination(kind.fast ? tower + (tower - start).Normalized() * kFastOvershoot : tower);
            director->agents.emplace_back(agent);
            if (!kind.fast) director->stoppers.emplace_back(agent);
        }
        // The default 300 frames are 5 s, one full bullet lifetime. Hits during them are left out
        // by the count taken next.
        for (int i = 0; i < s.warmupFrames; ++i) loop.RunFrame(kFrame);
        const int hitsBefore = director->counters->hits;
        FrameTimer timer;
        double bulletSum = 0;
        for (int i = 0; i < s.frames; ++i) {
            timer.Begin();
            loop.RunFrame(kFrame);
            timer.End();
            // Read after the timer has stopped, so the sampling is not part of the frame time.
            bulletSum += director->LiveCount();
        }
        r.frame = timer.Summary();
        r.hits = director->counters->hits - hitsBefore;
        r.averageBullets = s.frames > 0 ? bulletSum / s.frames : 0;
        // Destroys the objects `director` points into, so every result has to be read before this.
        world.Shutdown();
    }
    Engine::Log::SetEnabled(logWas);
    return r;
}

}  // namespace Quorrin::Bench
