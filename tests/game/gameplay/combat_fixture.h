#pragma once
// Fixture of the tower, shooting and targeting tests: the world fixture's managers and level, with a
// complete tower in the level template (health, weapon with a muzzle, target finder, view with an
// animated model, visibility area with its marker), a trigger bullet template, bot templates whose
// finders are marked as bots, and the targeting and shooting systems.

#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/components/c_player_view.h"
#include "game/gameplay/components/c_weapon.h"
#include "game/gameplay/es_find_target.h"
#include "game/gameplay/es_shooting.h"
#include "tests/game/gameplay/world_fixture.h"

namespace Tests::Game {

class CombatTest : public WorldTest {
protected:
    CombatTest();

    /// PlaceManagers, then the two systems; steps until both are initialised.
    void PlaceAll();
    /// A menu row and an in-round row with only the four stats set.
    static Configs::PlayerBalanceItem Stats(float damage, float fireRate, float hp, float regenHp);
    /// The tower of the current level.
    Components::CPlayer& Tower();
    /// A bot of `type` spawned by the level's spawner, then moved to `position`.
    Components::CBot& SpawnBotAt(BotUnitType type, Engine::Vec3 position);
    /// A bare shooter entity outside any level: weapon (bullet template, muzzle at its origin) and
    /// target finder, optionally a health with a 1 m box collider around it.
    Engine::SceneObject* AddShooter(Engine::Vec3 position, bool withHealth);
    /// A target entity: health with a 1 m box collider (and an animated child model).
    Components::CHealth& AddTarget(Engine::Vec3 position);
    /// Live bullets in the scene.
    std::vector<Engine::SceneObject*> Bullets();
    /// Places the game clock at `seconds` so that later frames land on exact binary fractions.
    void SetGameTime(double seconds) { runtime.GetClock().gameTime = seconds; }

    Core::LevelData* levelTemplate = nullptr;
    Engine::SceneObject* bulletTemplate = nullptr;
    Systems::ESFindTarget* findTarget = nullptr;
    Systems::ESShooting* shooting = nullptr;

private:
    std::vector<std::unique_ptr<Engine::SceneObject>> _owned;
};

}  // namespace Tests::Game
