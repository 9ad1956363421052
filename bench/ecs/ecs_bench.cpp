// Per-frame cost of the entity-component-system: registration updates of many entities followed by
// system matching, and entities that enter and leave a system every frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "framework/ecs/system_class.h"
#include "engine/core/main_loop.h"

namespace EcsBench {

using namespace Trevalo::Core::ECS;

class CMove : public EntityComponent<CMove> {};
class CAim : public EntityComponent<CAim> {};
class CFire : public EntityComponent<CFire> {};
class CStunned : public EntityComponent<CStunned> {};

// Each system binds one subscription per entity and walks its entities every frame, as the game's do.
template <class Self>
class Walking : public SystemClass<Self> {
public:
    long long visited = 0;

protected:
    void OnEntityRegistered(Entity* e) override { this->AddToEntityDisposable(e, Engine::Disposable::Create([] {})); }
    void OnSystemUpdate() override {
        for (Entity* e : this->AffectedEntities()) visited += e->NeedToUpdateRegistration ? 2 : 1;
    }
};

class SMove : public Walking<SMove> {
public:
    static SystemDeclarations Declarations() { return {OnEntitiesWithComponents<CMove>{}}; }
};
class SAim : public Walking<SAim> {
public:
    static SystemDeclarations Declarations() { return {OnEntitiesWithComponents<CMove, CAim>{}, OnEntitiesWithoutComponents<CStunned>{}}; }
};
class SFire : public Walking<SFire> {
public:
    static SystemDeclarations Declarations() { return {OnEntitiesWithComponents<CMove, CAim, CFire>{}}; }
};

struct Scene {
    Engine::Runtime runtime;
    std::vector<Entity*> entities;

    explicit Scene(int count) {
        auto& world = runtime.GetWorld();
        auto* systems = world.CreateObject("Systems");
        systems->AddComponent<SMove>();
        systems->AddComponent<SAim>();
        systems->AddComponent<SFire>();
        entities.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            auto* o = world.CreateObject("Unit");
            auto* e = o->AddComponent<Entity>();
            e->AddEComponent<CMove>();
            e->AddEComponent<CAim>();
            e->AddEComponent<CFire>();
            entities.push_back(e);
        }
        Frame();  // components start, link to their entities and report: every entity is matched
    }
    void Frame() { runtime.Loop().RunFrame(1.0f / 60.0f); }
};

// Every entity runs its registration update every frame (the worst case: each one flagged), and the
// three systems judge each update.
void BM_RegistrationUpdatesAndMatching(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Entity* e : scene.entities) e->NeedToUpdateRegistration = true;
        scene.Frame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RegistrationUpdatesAndMatching)->Arg(10000)->Unit(benchmark::kMillisecond);

// The frame with nothing to update: systems walk their entities, entities check their flag.
void BM_QuietFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.Frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QuietFrame)->Arg(10000)->Unit(benchmark::kMillisecond);

// 1,000 entities disable or enable a required component every frame, so each frame 1,000 entities
// leave (bag disposed, hook) or enter (bag made, hook) two of the systems. range(0): entities in
// the scene, of which the first 1,000 toggle.
void BM_ToggleComponentEveryFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    bool enable = false;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            Entity* e = scene.entities[static_cast<std::size_t>(i)];
            if (enable) e->EnableComponent<CAim>();
            else e->DisableComponent<CAim>();
        }
        enable = !enable;
        scene.Frame();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ToggleComponentEveryFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace EcsBench
