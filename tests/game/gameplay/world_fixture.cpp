/*
 * Builds a small but complete game in code so that gameplay tests can run rounds without content
 * files. The constructor makes bot and pack templates and hangs them in the configs,
 * AddLevelTemplate adds a level, PlaceManagers creates the managers wired to those configs, and
 * LoadLevel or StartRound then start the asynchronous work and step frames. That is also the order
 * a test has to follow, since the last two use manager pointers that stay null until PlaceManagers
 * has run. The configs hold plain pointers to the templates, while _templates owns them for the
 * life of the fixture.
 */
#include "tests/game/gameplay/world_fixture.h"

#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "framework/managers/managers.h"
#include "framework/modules/pool/m_pool.h"
#include "game/config/app_parameters.h"
#include "game/gameplay/bot_spawner.h"
#include "game/gameplay/components/c_bot.h"
#include "game/gameplay/components/c_bot_view.h"
#include "game/gameplay/components/c_find_target.h"
#include "game/gameplay/components/c_health.h"
#include "game/gameplay/components/c_nav_mesh_movement.h"
#include "game/gameplay/components/c_player.h"
#include "game/gameplay/components/c_weapon.h"
#include "game/gameplay/currency_pack.h"
#include "game/gameplay/time_controller.h"
#include "game/gameplay/wave_controller.h"
#include "game/presentation/mtutorial.h"
#include "game/screens/uiw_gameplay.h"
#include "game/screens/uiw_round_end.h"

namespace Tests::Game {

using Trevalo::Core::ManagersCore::Managers;

namespace {
// Compares names exactly and throws on a miss, so a field renamed in the game class fails its test
// with the field and class named.
const Engine::FieldInfo& FieldOf(Engine::Object& o, const std::string& field) {
    const Engine::ClassInfo* cls = Engine::ClassRegistry::Of(o);
    if (!cls) throw Engine::KeyNotFoundError("not a reflected class: " + Engine::TypeName::FullOf(o));
    for (const Engine::FieldInfo* f : cls->AllFields())
        if (f->name == field) return *f;
    throw Engine::KeyNotFoundError("no field " + field + " on " + cls->fullName);
}
}  // namespace

void SetFieldValue(Engine::Object& o, const std::string& field, const void* value, std::type_index type) {
    const Engine::FieldInfo& f = FieldOf(o, field);
    // The copy below works on untyped pointers, so the exact type has to be checked first. No
    // conversion takes place: an int given for a float field throws.
    if (f.type->cpp != type) throw Engine::InvalidOperationError(field + " holds a " + f.type->name);
    f.type->copy(f.access(static_cast<void*>(&o)), value);
}

void SetFieldRef(Engine::Object& o, const std::string& field, Engine::Object* value) {
    const Engine::FieldInfo& f = FieldOf(o, field);
    // setRef is tried only on reference fields, and its false result ends in the same error as a
    // field of another kind.
    if (f.type->kind != Engine::ValueKind::Ref || !f.type->setRef(f.access(static_cast<void*>(&o)), value))
        throw Engine::InvalidOperationError(field + " does not take that object");
}

// Only the counts vary. Since no stat value is shared between two kinds, a bot that got the wrong
// kind's numbers shows up in a test: health is 40, 30, 150 and 600 for regular, fast, big and
// boss.
Configs::EnemyBalanceItem Row(int regular, int fast, int big, int boss) {
    Configs::EnemyBalanceItem r;
    r.RegularEnemyHealth = 40, r.RegularEnemyDamage = 1, r.RegularEnemySpeed = 2, r.RegularEnemyCoinDrop = 5;
    r.FastEnemyHealth = 30, r.FastEnemyDamage = 2, r.FastEnemySpeed = 6, r.FastEnemyCoinDrop = 8;
    r.BigEnemyHealth = 150, r.BigEnemyDamage = 4, r.BigEnemySpeed = 1.5f, r.BigEnemyCoinDrop = 12;
    r.BossEnemyHealth = 600, r.BossEnemyDamage = 10, r.BossEnemySpeed = 1, r.BossEnemyCoinDrop = 40;
    r.RegularEnemiesNumber = regular, r.FastEnemiesNumber = fast, r.BigEnemiesNumber = big, r.BossEnemiesNumber = boss;
    return r;
}

// Input, screen size and LoadLevelInMenu are static state that outlives a fixture, so each test
// sets them to known values before anything else is built.
WorldTest::WorldTest() {
    Engine::Input::Reset();
    Engine::Screen::SetSize(1080, 1920);
    // Without this handler no input frame would begin in the loop; Press depends on it, as it
    // injects a key and then steps one frame.
    Loop().AddHandler(Engine::FramePhase::Input, [] { Engine::Input::BeginFrame(); });
    AppCore::AppParameters::LoadLevelInMenu = false;

    // Bots: the data components a bot carries; no agent (the tests have no navigation mesh).
    auto bot = [&](const std::string& name) {
        auto t = Template(name);
        t->AddComponent<Components::CHealth>();
        t->AddComponent<Components::CWeapon>();
        t->AddComponent<Components::CNavMeshMovement>();
        t->AddComponent<Components::CFindTarget>();
        t->AddComponent<Components::CBotView>();
        t->AddComponent<Components::CBot>();
        // The raw pointer is taken before the move empties t. The object itself stays where it is,
        // so the pointer remains good for the config.
        Engine::SceneObject* root = t.get();
        _templates.push_back(std::move(t));
        return root;
    };
    core->regularBotPrefab = bot("RegularBot");
    core->fastBotPrefab = bot("FastBot");
    core->bigBotPrefab = bot("BigBot");
    core->bossBotPrefab = bot("BossBot");
    auto pack = [&](const std::string& name, CurrencyType type) {
        auto t = Template(name);
        auto* p = t->AddComponent<Core::CurrencyPack>();
        SetField(*p, "type", type);
        _templates.push_back(std::move(t));
        return p;
    };
    core->moneyPackPrefab = &pack("MoneyPack", CurrencyType::Money)->GetSceneObject();
    core->gemsPackPrefab = &pack("GemsPack", CurrencyType::Gems)->GetSceneObject();
    // A default table of one regular bot, for tests that set no rows; others replace Items before
    // the round starts.
    enemies->Items = {Row(1, 0, 0, 0)};
}

// StartRound leaves LoadLevelInMenu true, which would otherwise carry over into the next test in
// the same process.
WorldTest::~WorldTest() {
    Engine::Input::Reset();
    AppCore::AppParameters::LoadLevelInMenu = false;
}

std::unique_ptr<Engine::SceneObject> WorldTest::Template(const std::string& name) { return Engine::SceneObject::CreateDetached(name); }

// The returned LevelData belongs to the template, so changes to it have to come before the level
// is loaded. The running level is the one LoadLevel returns.
Core::LevelData* WorldTest::AddLevelTemplate(const std::string& name, Engine::Vec3 spawnPoint) {
    auto t = Template(name);
    auto* level = t->AddComponent<Core::LevelData>();
    t->AddComponent<Core::WaveController>();
    t->AddComponent<Core::TimeController>();
    auto* spawner = t->AddComponent<Core::BotSpawner>();
    auto point = Engine::SceneObject::CreateDetached("SpawnPoint");
    point->GetTransform().SetLocalPosition(spawnPoint);
    // Has to come before the point is handed over below, because std::move leaves the local
    // pointer empty.
    spawner->SetSpawnPoint(&point->GetTransform());
    Engine::World::AdoptChild(*t, std::move(point));
    Engine::World::AdoptChild(*t, Engine::SceneObject::CreateDetached("Tower"));
    levels->Levels.push_back(&level->GetSceneObject());
    _templates.push_back(std::move(t));
    return level;
}

void WorldTest::PlaceManagers(bool withMainCamera) {
    auto place = [&](const std::string& name) {
        Engine::SceneObject* o = World().CreateObject(name);
        // Managers stay inactive while their components and references are set, so none becomes
        // active half wired.
        o->SetActive(false);
        return o;
    };
    std::vector<Engine::SceneObject*> objects;

    Engine::SceneObject* d = place("MData");
    data = d->AddComponent<AppManagers::MData>();
    objects.push_back(d);

    Engine::SceneObject* c = place("MConfig");
    config = c->AddComponent<AppManagers::MConfig>();
    SetFieldRef(*config, "_devConfig", dev.get());
    SetFieldRef(*config, "_coreConfig", core.get());
    SetFieldRef(*config, "_levelsConfig", levels.get());
    SetFieldRef(*config, "_enemyBalanceConfig", enemies.get());
    SetFieldRef(*config, "_playerBalanceConfig", playerBalance.get());
    SetFieldRef(*config, "_playerBalanceMenuConfig", playerMenuBalance.get());
    objects.push_back(c);

    Engine::SceneObject* p = place("Pool");
    pool = p->AddComponent<Engine::ObjectPool>();
    p->AddComponent<Trevalo::Modules::Pool::MPool>()->SetPoolComponent(pool);
    objects.push_back(p);

    worldLight = World().CreateObject("WorldLight");
    idleView = World().CreateObject("PlayerIdleView");
    Engine::SceneObject* w = place("MWorld");
    world = w->AddComponent<AppManagers::MWorld>();
    SetFieldRef(*world, "_worldLightGo", worldLight);
    SetFieldRef(*world, "_playerIdleViewGo", idleView);
    objects.push_back(w);

    objects.push_back(place("MGame"));
    game = objects.back()->AddComponent<AppManagers::MGame>();
    // The gameplay window awaits the tutorial manager when it is created.
    objects.push_back(place("MTutorial"));
    objects.back()->AddComponent<AppManagers::MTutorial>();

    holder = World().CreateObject("CameraHolder");
    holder->GetTransform().SetPosition({0, 12, -9});
    Engine::SceneObject* camObject = World().CreateObject("Main Camera", &holder->GetTransform());
    mainCamera = camObject->AddComponent<Engine::Camera>();
    mainCamera->SetMainCamera(true);
    Engine::SceneObject* m = place("MCamera");
    camera = m->AddComponent<AppManagers::MCamera>();
    // The camera object exists and is marked as main in either case; passing false only leaves
    // this field of MCamera unset.
    if (withMainCamera) SetFieldRef(*camera, "_mainCamera", mainCamera);
    SetFieldRef(*camera, "_holderT", &holder->GetTransform());
    SetField(*camera, "_secondPos", Engine::Vec3{0, 15, -14});
    objects.push_back(m);

    // The UI manager with the two windows a round opens.
    auto window = [&](auto* tag, const std::string& name) {
        using W = std::remove_pointer_t<decltype(tag)>;
        // W comes from the type of the tag pointer alone, so the null passed as tag is never
        // dereferenced.
        auto t = Template(name);
        t->AddComponent<Engine::RectTransform>()->FillParent();
        t->AddComponent<W>();
        uiConfig->UIEntities.push_back({t.get(), true});
        _templates.push_back(std::move(t));
    };
    window(static_cast<UI::UIWGameplay*>(nullptr), "UIWGameplay");
    window(static_cast<UI::UIWRoundEnd*>(nullptr), "UIWRoundEnd");
    Engine::SceneObject* u = place("UI");
    u->AddComponent<Engine::RectTransform>();
    u->AddComponent<Engine::Canvas>();
    u->AddComponent<Engine::CanvasScaler>();
    ui = u->AddComponent<Trevalo::Core::UI::UIManager>();
    // Both windows are already in UIEntities here, and the UI object is still inactive.
    ui->SetUIConfig(uiConfig.get());
    objects.push_back(u);

    // Activation follows the order of the pushes: data, config, pool, world, game, tutorial,
    // camera, UI. A new manager should be pushed after those it needs on activation.
    for (Engine::SceneObject* o : objects) o->SetActive(true);
    Frames(3);
}

// The load gets exactly one frame. A load that needs a second one throws here instead of giving
// the test a level that is not ready.
Core::LevelData* WorldTest::LoadLevel() {
    Engine::Task<> load = world->LoadLevel();
    Frames(1);
    if (!load.IsCompleted()) throw Engine::InvalidOperationError("LoadLevel did not complete");
    load.Result();
    return world->CurrentLevel.Value().Get();
}

Core::LevelData* WorldTest::StartRound() {
    Core::LevelData* level = LoadLevel();
    // Set between the two steps: the level is already loaded, and LaunchRound has to see the flag
    // as true.
    AppCore::AppParameters::LoadLevelInMenu = true;
    Engine::Task<> launch = game->LaunchRound();
    Frames(1);
    // A launch that completes but leaves the round inactive counts as a failure too.
    if (!launch.IsCompleted() || !game->RoundIsActive) throw Engine::InvalidOperationError("the round did not start");
    launch.Result();
    return level;
}

void WorldTest::Press(Engine::Key key) {
    Engine::Input::InjectKey(key, true);
    Frames(1);
    // The release is injected without stepping another frame, so the caller sees the game as it
    // was right after the frame of the press.
    Engine::Input::InjectKey(key, false);
}

int WorldTest::LevelInstances() {
    int n = 0;
    // Looks at roots only, and skips a level whose destruction is requested but not yet carried
    // out, so a level being replaced is not counted twice.
    for (const auto& root : World().ActiveScene().Roots())
        if (root->GetComponent<Core::LevelData>() && !root->IsDestroyRequested()) ++n;
    return n;
}

}  // namespace Tests::Game
