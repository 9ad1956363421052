/*
 * Builds the templates for the combat tests and the helpers that bring them to life. The
 * constructor only prepares templates: a bullet, a complete tower in the level template, and bots
 * with colliders and finders marked as bots. A test then calls PlaceAll for managers and systems
 * and loads a level, after which Tower and SpawnBotAt work on the current level. AddShooter and
 * AddTarget need no level and place single units straight in the world.
 */
#include "tests/game/gameplay/combat_fixture.h"

#include "engine/animation/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/trigger_events.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bullet.h"
#include "game/gameplay/player_visibility_area.h"

namespace Tests::Game {

namespace {
// Returns a raw pointer taken before the move, because the parent owns the child from then on.
Engine::SceneObject* Child(Engine::SceneObject& parent, const std::string& name, Engine::Vec3 position = {}) {
    auto child = Engine::SceneObject::CreateDetached(name);
    child->GetTransform().SetLocalPosition(position);
    Engine::SceneObject* raw = child.get();
    Engine::World::AdoptChild(parent, std::move(child));
    return raw;
}
}  // namespace

CombatTest::CombatTest() {
    auto bullet = Engine::SceneObject::CreateDetached("Bullet");
    bullet->AddComponent<Engine::SphereCollider>()->SetRadius(0.1f);
    bullet->GetComponent<Engine::SphereCollider>()->SetIsTrigger(true);
    auto* rb = bullet->AddComponent<Engine::RigidBody>();
    // Without gravity a bullet keeps flying along its line of fire, so hits don't depend on
    // distance.
    rb->SetUseGravity(false);
    bullet->AddComponent<Engine::TriggerEvents>();
    bullet->AddComponent<Components::CBullet>();  // force 50 on a 1 kg body: 50 m/s
    // Stays valid after the move below, since moving a unique_ptr hands over the object without
    // relocating it. _owned keeps the template alive for the whole test.
    bulletTemplate = bullet.get();
    _owned.push_back(std::move(bullet));

    levelTemplate = AddLevelTemplate("Arena");
    Engine::SceneObject& tower = levelTemplate->GetTransform().Find("Tower")->GetSceneObject();
    tower.GetTransform().SetLocalPosition({0, 1, 0});
    Engine::SceneObject* model = Child(tower, "Model");
    model->AddComponent<Engine::Animator>();
    // Placed under the model, so the muzzle moves and turns with it. With the tower at height 1 it
    // starts at (0, 1.5, 0.8).
    Engine::SceneObject* muzzle = Child(*model, "Muzzle", {0, 0.5f, 0.8f});
    Engine::SceneObject* area = Child(tower, "Area");
    tower.AddComponent<Engine::BoxCollider>();
    tower.AddComponent<Components::CHealth>();
    auto* weapon = tower.AddComponent<Components::CWeapon>();
    SetFieldRef(*weapon, "_bulletPrefab", bulletTemplate);
    SetFieldRef(*weapon, "_muzzleT", &muzzle->GetTransform());
    tower.AddComponent<Components::CFindTarget>();
    auto* view = tower.AddComponent<Components::CPlayerView>();
    SetFieldRef(*view, "_towerGo", model);
    auto* visibility = tower.AddComponent<Core::PlayerVisibilityArea>();
    SetFieldRef(*visibility, "_areaT", &area->GetTransform());
    // Added after the health, weapon, finder, view and visibility area that the tests reach
    // through it.
    tower.AddComponent<Components::CPlayer>();

    for (Engine::SceneObject* bot : {core->regularBotPrefab.Get(), core->fastBotPrefab.Get(), core->bigBotPrefab.Get(), core->bossBotPrefab.Get()}) {
        SetField(*bot->GetComponent<Components::CFindTarget>(), "_isBot", true);
        // Raised by half the 1 m box, so it stands on the bot's origin and reaches from 0 to 1 in
        // height.
        bot->AddComponent<Engine::BoxCollider>()->SetCenter({0, 0.5f, 0});
    }
    enemies->Items = {Row(0, 0, 0, 0)};  // rounds spawn nothing by themselves
    playerMenuBalance->Items = {Stats(10, 2, 100, 1)};
    // A row of zeros adds nothing, so the tower has exactly the menu stats unless a test replaces
    // a table.
    playerBalance->Items = {Stats(0, 0, 0, 0)};
}

// Fields of the row other than these four keep their defaults.
Configs::PlayerBalanceItem CombatTest::Stats(float damage, float fireRate, float hp, float regenHp) {
    Configs::PlayerBalanceItem row;
    row.Damage = damage, row.FireRate = fireRate, row.Hp = hp, row.RegenHp = regenHp;
    return row;
}

void CombatTest::PlaceAll() {
    PlaceManagers();
    Engine::SceneObject* systems = World().CreateObject("Systems");
    findTarget = systems->AddComponent<Systems::ESFindTarget>();
    shooting = systems->AddComponent<Systems::ESShooting>();
    Frames(2);
    // Stops the test here with a clear message; otherwise it would go on with systems that find no
    // targets and fire no shots.
    if (!findTarget->IsInitialized() || !shooting->IsInitialized()) throw Engine::InvalidOperationError("the systems did not initialise");
}

// Needs a loaded level. It throws instead of returning a null reference, so a forgotten load is
// reported as such.
Components::CPlayer& CombatTest::Tower() {
    Core::LevelData* level = world->CurrentLevel.Value().Get();
    if (!level || !level->Player()) throw Engine::InvalidOperationError("no level with a tower");
    return *level->Player();
}

Components::CBot& CombatTest::SpawnBotAt(BotUnitType type, Engine::Vec3 position) {
    Components::CBot* bot = world->CurrentLevel.Value()->BotSpawner()->Spawn(type);
    // Uses the first enemy row, so a test that wants other stats changes that row before spawning.
    bot->Init(type, enemies->Items[0]);
    // Replaces the random place on the spawn ring, which gives tests exact distances.
    bot->GetTransform().SetPosition(position);
    return *bot;
}

Engine::SceneObject* CombatTest::AddShooter(Engine::Vec3 position, bool withHealth) {
    Engine::SceneObject* o = World().CreateObject("Shooter");
    // Kept inactive while it is put together, so that its components become active with the bullet
    // template and the bot flag already set.
    o->SetActive(false);
    o->GetTransform().SetPosition(position);
    if (withHealth) {
        o->AddComponent<Engine::BoxCollider>();
        o->AddComponent<Components::CHealth>();
    }
    auto* weapon = o->AddComponent<Components::CWeapon>();
    SetFieldRef(*weapon, "_bulletPrefab", bulletTemplate);
    auto* finder = o->AddComponent<Components::CFindTarget>();
    SetField(*finder, "_isBot", true);  // aims at the target's own position
    o->SetActive(true);
    return o;
}

Components::CHealth& CombatTest::AddTarget(Engine::Vec3 position) {
    Engine::SceneObject* o = World().CreateObject("Target");
    o->GetTransform().SetPosition(position);
    o->AddComponent<Engine::BoxCollider>();
    World().CreateObject("Model", &o->GetTransform())->AddComponent<Engine::Animator>();
    return *o->AddComponent<Components::CHealth>();
}

std::vector<Engine::SceneObject*> CombatTest::Bullets() {
    std::vector<Engine::SceneObject*> out;
    for (auto* b : World().FindObjectsOfType<Components::CBullet>())
        if (!b->GetSceneObject().IsDestroyRequested()) out.push_back(&b->GetSceneObject());
    return out;
}

}  // namespace Tests::Game
