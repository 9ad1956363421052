#include "game/gameplay/bot_spawner.h"

#include <algorithm>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "framework/managers/managers.h"
#include "game/config/mconfig.h"
#include "game/gameplay/components/c_bot.h"

namespace Oskerra::Quorrin::Core {

using Components::CBot;
using Trevalo::Core::ManagersCore::Managers;

ENGINE_REFLECT(BotSpawner, "Oskerra.Quorrin.Core.BotSpawner") { r.Field("_spawnPoint", &BotSpawner::_spawnPoint); }

void BotSpawner::WhenCreated() { _config = Managers::Resolve<AppManagers::MConfig>(); }

void BotSpawner::WhenDisabled() { _lifetimeDisposables.Clear(); }

AppManagers::MConfig* BotSpawner::Config() {
    // Created before MConfig registered (a test, or a level placed by hand): look again on use.
    if (!_config) _config = Managers::Resolve<AppManagers::MConfig>();
    if (!_config) throw Engine::NullReferenceError("[BotSpawner]: MConfig is not registered.");
    return _config.Get();
}

std::vector<CBot*> BotSpawner::SpawnedBots() const {
    std::vector<CBot*> out;
    out.reserve(_spawnedBots.size());
    for (const auto& bot : _spawnedBots)
        if (CBot* b = bot.Get()) out.push_back(b);
    return out;
}

// A random point of the spawn ring. Arenas have obstacles inside the ring, and a bot placed inside
// one would stand in it until its agent snapped it out: when a navigation mesh exists, points off the
// walkable floor are drawn again (a few times; the last draw is kept when none lands on the floor).
Engine::Vec3 BotSpawner::RingPoint(const Engine::Vec3& centre, float radiusMin, float radiusMax) {
    Engine::NavMesh* mesh = Engine::NavMesh::TryCurrent();
    Engine::Vec3 point;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const Engine::Vec2 direction = Engine::Random::InsideUnitCircle().Normalized();
        const float radius = Engine::Random::Range(radiusMin, radiusMax);
        point = centre + Engine::Vec3{direction.x * radius, 0, direction.y * radius};
        if (!mesh || !mesh->HasMesh()) break;
        Engine::Vec3 onMesh;
        const bool walkable = mesh->SamplePosition(point, 1.0f, onMesh) &&
                              Engine::Vec2{onMesh.x - point.x, onMesh.z - point.z}.Length() < 0.05f;
        if (walkable) break;
    }
    return point;
}

CBot* BotSpawner::Spawn(BotUnitType type) {
    const Configs::CoreConfig& core = *Config()->Core();
    const Engine::SceneObject* templ = nullptr;
    switch (type) {
        case BotUnitType::None: break;
        case BotUnitType::Regular: templ = core.regularBotPrefab.Get(); break;
        case BotUnitType::Fast: templ = core.fastBotPrefab.Get(); break;
        case BotUnitType::Big: templ = core.bigBotPrefab.Get(); break;
        case BotUnitType::Boss: templ = core.bossBotPrefab.Get(); break;
        default: throw Engine::ArgumentOutOfRangeError("type");
    }
    const Engine::Vec3 centre = _spawnPoint->Position();  // an unset spawn point throws before anything is made
    Engine::SceneObject* instance = Engine::World::Current().Instantiate(templ, &GetTransform());
    CBot* bot = instance->GetComponent<CBot>();
    if (!bot) {
        Engine::World::Current().Destroy(instance);
        throw Engine::NullReferenceError("[BotSpawner]: the " + Engine::EnumName(type) + " bot template has no CBot.");
    }

    Engine::Handle<CBot> handle = bot;
    bot->Die.Subscribe([this, handle] {
        std::erase(_spawnedBots, handle);
        BotRemoved.Fire(handle.Get());
    }).AddTo(_lifetimeDisposables);
    _spawnedBots.push_back(handle);
    ++_spawnedCount;

    bot->GetTransform().SetPosition(RingPoint(centre, core.spawnBotRadiusMin, core.spawnBotRadiusMax));
    instance->SetName(instance->Name() + " " + std::to_string(_spawnedCount));
    BotAdded.Fire(bot);
    return bot;
}

}  // namespace Oskerra::Quorrin::Core
