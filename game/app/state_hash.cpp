/*
 * Reduces the running game to numbers that can be compared between two runs. ComputeStateHash goes
 * from the clock and the managers down to the level and its parts, feeds quantised values to a
 * hasher for each part, and hashes the six results into the total. The order and the units of the
 * values belong to the result: changing either changes the hashes, and stored ones no longer
 * match.
 */
#include "game/app/state_hash.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/hash.h"
#include "engine/core/main_loop.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "framework/managers/managers.h"
#include "game/config/mdata.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_bullet.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/components/c_weapon.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/mworld.h"
#include "game/gameplay/wave_controller.h"

namespace Oskerra::Quorrin::AppCore {
namespace {

using Engine::Quantise;
using Trevalo::Core::ManagersCore::Managers;

constexpr double kMicro = 1e-6;   // seconds
constexpr double kMilli = 1e-3;   // metres, health points
constexpr double kScale = 1e-4;   // time scale
// Differs from 0, so an absent piece does not hash like one whose value is zero.
constexpr std::int64_t kMissing = -0x6d697373;  // a piece that is not there

// Appends x, y and z in that order as whole millimetres: 1.2344 becomes 1234.
void Position(std::vector<std::int64_t>& out, const Engine::Vec3& p) {
    out.push_back(Quantise(p.x, kMilli));
    out.push_back(Quantise(p.y, kMilli));
    out.push_back(Quantise(p.z, kMilli));
}

// Records of equal width, sorted, then hashed after their count.
template <std::size_t Width>
std::uint64_t SortedRecords(std::vector<std::array<std::int64_t, Width>> records) {
    // Arrays compare number by number from the front, so the order depends on the values alone.
    // Equal records all stay and are counted.
    std::sort(records.begin(), records.end());
    Engine::Hasher h;
    h.Int(static_cast<std::int64_t>(records.size()));
    for (const auto& r : records)
        for (std::int64_t v : r) h.Int(v);
    return h.Value();
}

}  // namespace

std::string StateHash::Total() const { return Engine::HexDigits(total); }

std::string StateHash::Text() const {
    return Total() + " clock=" + Engine::HexDigits(clock) + " economy=" + Engine::HexDigits(economy) + " waves=" + Engine::HexDigits(waves) +
           " tower=" + Engine::HexDigits(tower) + " bots=" + Engine::HexDigits(bots) + " bullets=" + Engine::HexDigits(bullets);
}

StateHash ComputeStateHash() {
    StateHash s;
    const Engine::Clock& clock = Engine::Runtime::Current().GetClock();
    s.clock = Engine::Hasher().Int(clock.frameCount).Quantised(clock.gameTime, kMicro).Quantised(clock.timeScale, kScale).Value();

    auto* data = Managers::Resolve<AppManagers::MData>();
    auto* world = Managers::Resolve<AppManagers::MWorld>();
    // Null without a world or a loaded level; the parts below test for that before they reach into
    // the level.
    Core::LevelData* level = world ? world->CurrentLevel.Value().Get() : nullptr;

    Engine::Hasher economy;
    if (data)
        economy.Int(data->Money.Value()).Int(data->Gems.Value()).Int(data->Level.Value()).Int(data->PlayerLvlDmg.Value())
            .Int(data->PlayerLvlFireRate.Value()).Int(data->PlayerLvlHp.Value()).Int(data->PlayerLvlRegenHp.Value());
    else economy.Int(kMissing);
    // A single marker stands for all five level numbers, so the data manager's values above still
    // count while no level is loaded.
    if (level)
        economy.Int(level->KillCounter.Value()).Int(level->PlayerLvlDmg.Value()).Int(level->PlayerLvlFireRate.Value())
            .Int(level->PlayerLvlHp.Value()).Int(level->PlayerLvlRegenHp.Value());
    else economy.Int(kMissing);
    s.economy = economy.Value();

    Core::WaveController* waves = level ? level->WaveController() : nullptr;
    s.waves = waves ? Engine::Hasher().Int(waves->CurrentWave.Value()).Quantised(waves->WaveTimer.Value(), kMicro).Value()
                    : Engine::Hasher().Int(kMissing).Value();

    Components::CPlayer* tower = level ? level->Player() : nullptr;
    Components::CHealth* towerHealth = tower ? tower->Health() : nullptr;
    Components::CWeapon* weapon = tower ? tower->Weapon() : nullptr;
    Engine::Hasher towerHash;
    // Health and weapon are marked separately: a tower without a weapon still has its health
    // compared.
    if (towerHealth) towerHash.Quantised(towerHealth->CurrentHp.Value(), kMilli).Quantised(towerHealth->MaxHp.Value(), kMilli);
    else towerHash.Int(kMissing);
    if (weapon) towerHash.Quantised(weapon->NextShootTime, kMicro);
    else towerHash.Int(kMissing);
    s.tower = towerHash.Value();

    std::vector<std::array<std::int64_t, 5>> bots;
    if (Core::BotSpawner* spawner = level ? level->BotSpawner() : nullptr)
        for (Components::CBot* bot : spawner->SpawnedBots()) {
            if (!bot) continue;
            // Each record holds five numbers: kind, x, y, z and health. A bot without a health
            // component keeps its place with the marker, so the width stays equal.
            std::vector<std::int64_t> r{static_cast<std::int64_t>(bot->Type)};
            Position(r, bot->GetTransform().Position());
            Components::CHealth* health = bot->Health();
            r.push_back(health ? Quantise(health->CurrentHp.Value(), kMilli) : kMissing);
            bots.push_back({r[0], r[1], r[2], r[3], r[4]});
        }
    // No level and a level without bots are different states: the first hashes the marker, the
    // second a count of 0.
    s.bots = level ? SortedRecords(std::move(bots)) : Engine::Hasher().Int(kMissing).Value();

    std::vector<std::array<std::int64_t, 3>> bullets;
    // Bullets are looked up in the world rather than through the level, so there is no marker
    // here; none in flight hashes as a count of 0.
    if (Engine::World* w = &Engine::World::Current())
        for (Components::CBullet* b : w->FindObjectsOfType<Components::CBullet>()) {
            if (b->IsDestroyRequested() || b->GetSceneObject().IsDestroyRequested()) continue;  // it hit: no longer in flight
            std::vector<std::int64_t> r;
            Position(r, b->GetTransform().Position());
            bullets.push_back({r[0], r[1], r[2]});
        }
    s.bullets = SortedRecords(std::move(bullets));

    // The casts only change the sign's meaning and keep all 64 bits of each part.
    s.total = Engine::Hasher().Int(static_cast<std::int64_t>(s.clock)).Int(static_cast<std::int64_t>(s.economy))
                  .Int(static_cast<std::int64_t>(s.waves)).Int(static_cast<std::int64_t>(s.tower)).Int(static_cast<std::int64_t>(s.bots))
                  .Int(static_cast<std::int64_t>(s.bullets)).Value();
    return s;
}

}  // namespace Oskerra::Quorrin::AppCore
