/*
 * Turns the player's saved level index into a live level instance and places currency and effects
 * in the world around it. A load clears the old instance, fires LevelReloading, instantiates the
 * chosen template, publishes its handle and builds navigation, raising LevelLoaded last. Loading
 * and currency spawning use the managers and configs resolved during initialization without
 * checking them, so initialization must have finished first. Currency packs come from the shared
 * pool and hang under the current level, while effects hang under this manager and are recycled
 * through its own parked lists, so they outlast a level.
 */
#include "game/gameplay/mworld.h"

#include "engine/async/awaitables.h"
#include "engine/core/errors.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_source.h"
#include "engine/reactive/streams.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "framework/managers/managers.h"
#include "framework/modules/pool/pool.h"
#include "game/config/installed.h"
#include "game/config/mconfig.h"
#include "game/config/mdata.h"
#include "game/gameplay/combat_feedback_config.h"
#include "game/gameplay/config_templates.h"
#include "game/gameplay/currency_pack.h"
#include "game/gameplay/level_data.h"
#include "game/gameplay/level_selection.h"
#include "game/gameplay/view_camera.h"

namespace Oskerra::Quorrin::AppManagers {

using Trevalo::Core::ManagersCore::Managers;

// The scene fills these three by their string names; each may be left unset, and the code that
// reads them allows for null.
ENGINE_REFLECT(MWorld, "Oskerra.Quorrin.AppManagers.MWorld") {
    r.Field("_worldLightGo", &MWorld::_worldLightGo)
        .Field("_playerIdleViewGo", &MWorld::_playerIdleViewGo)
        .Field("_combatFeedback", &MWorld::_combatFeedback);
}

Engine::Task<> MWorld::ManagerInitialization() {
    LevelLoaded = false;
    _data = co_await Managers::ResolveAsync<MData>();
    _config = co_await Managers::ResolveAsync<MConfig>();
    if (_config) _levelsConfig = _config->Levels().Get();
}

Engine::Transform* MWorld::PlayerIdleViewT() const {
    Engine::SceneObject* go = _playerIdleViewGo.Get();
    return go ? &go->GetTransform() : nullptr;
}

int MWorld::ChooseEntry(int levelIndex) {
    if (levelIndex < 0) {
        LogError("level index is less than 0!");
        throw Engine::IndexOutOfRangeError();
    }
    const Configs::LevelsConfig& levels = *_levelsConfig;
    const int count = static_cast<int>(levels.Levels.size());
    const int index = ChooseLevelIndex(levelIndex, count, levels.WhenAllLevelsCompletedChoose, levels.Interval);
    // ChooseLevelIndex does not check its result: an interval reaching 12 in a list of 10 is
    // caught here, and so is an empty list, where LoopAll gives 0 and count is 0 too.
    if (index < 0 || index >= count) throw Engine::IndexOutOfRangeError();
    return index;
}

Core::LevelData* MWorld::TemplateAt(int entry) const {
    Core::LevelData* level = Core::LevelTemplate(_levelsConfig->Levels[static_cast<std::size_t>(entry)]);
    if (!level) throw Engine::NullReferenceError("[MWorld]: level " + std::to_string(entry) + " of the level list is not a LevelData template.");
    return level;
}

Core::LevelData* MWorld::GetLevel(int levelIndex) { return TemplateAt(ChooseEntry(levelIndex)); }

// Before the first load the entry is -1 and the answer is 0, which MGame takes as no wave goal.
int MWorld::WavesToClear() const {
    return _levelsConfig && _currentEntry >= 0 ? _levelsConfig->WavesToClearFor(_currentEntry) : 0;
}

Engine::Task<> MWorld::LoadLevel() {
    co_await ClearLevel();
    LevelReloading.Fire();
    // The same single choice GetLevel makes, keeping which entry of the list it was.
    const int entry = ChooseEntry(_data->Level.Value());
    Core::LevelData* templ = TemplateAt(entry);
    Core::LevelData* instance = Engine::World::Current().Instantiate(templ, _levelsConfig->LevelSpawnPosition, Engine::Quat::Identity());
    _currentLevelObject = instance;
    _currentEntry = entry;
    // Published after _currentEntry, so code reacting to the new level already gets the matching
    // WavesToClear. Navigation is not built yet at this point; LevelLoaded marks that.
    CurrentLevel = Engine::Handle<Core::LevelData>(instance);
    // Nothing to collect: instances are freed when destroyed.
    co_await FillLevel();
    LevelLoaded = true;
}

Engine::Task<> MWorld::ClearLevel() {
    LevelLoaded = false;
    if (Core::LevelData* level = _currentLevelObject.Get()) {
        Engine::SceneObject& go = level->GetSceneObject();
        // Destruction happens at the end of the frame; deactivating first ends the level's
        // subscriptions now, so a round started in this frame does not reach the old level.
        go.SetActive(false);
        // A second clear in the same frame still finds the instance, since destruction waits for
        // the frame's end; the check keeps it from being requested twice.
        if (!go.IsDestroyRequested()) Engine::World::Current().Destroy(&go);
    }
    co_return;
}

Engine::Task<> MWorld::FillLevel() {
    Core::LevelData* level = _currentLevelObject.Get();
    if (!level) co_return;
    Engine::SceneObject& root = level->GetSceneObject();
    if (root.GetComponentsInChildren<Engine::NavMeshSource>().empty()) co_return;
    // A failed build is logged and not passed on, so LoadLevel still completes and raises
    // LevelLoaded, only without a new mesh.
    try {
        const int polygons = Engine::NavMesh::Build(root);
        Log("Navigation mesh built: " + std::to_string(polygons) + " polygons.");
    } catch (const Engine::Error& e) {
        LogError(std::string("Couldn't build the navigation mesh: ") + e.what());
    }
}

void MWorld::OnMainMenu() { ClearThenIdle(); }

Engine::Task<> MWorld::ClearThenIdle() {
    co_await ClearLevel();
    PlayerIdleView(true);
}

void MWorld::PlayerIdleView(bool state) { SwitchView(state); }

// The camera is awaited before anything is toggled, so camera, light and idle view change
// together. The camera is required, while the light and the idle view are optional.
Engine::Task<> MWorld::SwitchView(bool state) {
    ViewCamera* camera = co_await Installed<ViewCamera::Source>::Get().ResolveAsync();
    if (!camera) throw Engine::NullReferenceError("[MWorld]: MCamera did not register; the view cannot be switched.");
    camera->MainCamera()->GetSceneObject().SetActive(!state);
    if (auto* light = _worldLightGo.Get()) light->SetActive(!state);
    if (auto* idle = _playerIdleViewGo.Get()) idle->SetActive(state);
}

Engine::SceneObject* MWorld::SpawnCurrency(const Engine::Vec3& spawnPos, int count, CurrencyType type, bool lowRadius) {
    const Configs::CoreConfig& core = *_config->Core();
    const Engine::SceneObject* templ = type == CurrencyType::Gems ? core.gemsPackPrefab.Get() : core.moneyPackPrefab.Get();
    Core::LevelData* level = CurrentLevel.Value().Get();
    Engine::Transform* parent = level ? &level->GetTransform() : nullptr;
    Engine::Transform* t = Trevalo::Modules::Pool::Pool::Spawn(const_cast<Engine::SceneObject*>(templ),
                                                               Engine::Vec3{spawnPos.x, 0.5f, spawnPos.z}, Engine::Quat::Identity(), parent);
    if (!t) return nullptr;
    // A prefab without a CurrencyPack is still placed, just without a count.
    if (auto* pack = t->GetSceneObject().GetComponent<Core::CurrencyPack>()) pack->SetCount(count);
    // Money stays exactly at the spawn point; only gems go on to be scattered.
    if (type != CurrencyType::Gems) return &t->GetSceneObject();

    // With bot spawn radii of 12 and 16, the wide ring puts gems 8 to 12 units away.
    const float low = lowRadius ? 1.0f : core.spawnBotRadiusMin - 4;
    const float high = lowRadius ? 3.0f : core.spawnBotRadiusMax - 4;
    // Normalizing leaves the distance to the Range below alone. Direction (0.6, 0.8) and distance
    // 2 move a gem from x 10, z 5 to x 11.2, z 6.6.
    const Engine::Vec2 direction = Engine::Random::InsideUnitCircle().Normalized();
    const float distance = Engine::Random::Range(low, high);
    t->SetPosition({spawnPos.x + direction.x * distance, 0.5f, spawnPos.z + direction.y * distance});
    return &t->GetSceneObject();
}

Engine::ParticleSystem* MWorld::SpawnFx(const Engine::ParticleSystem* fxTemplate, const Engine::Vec3& pos, bool autoDespawn) {
    Engine::World& world = Engine::World::Current();
    // A null template also takes this branch, so Instantiate reports it and no null key enters
    // _parkedFx.
    if (!autoDespawn || !fxTemplate) {
        Engine::ParticleSystem* fx = world.Instantiate(fxTemplate, pos, Engine::Quat::Identity(), &GetTransform());
        fx->Play();
        return fx;
    }
    Engine::ParticleSystem* fx = nullptr;
    auto& parked = _parkedFx[fxTemplate];
    // A parked instance may have been destroyed meanwhile and its handle reads null; such entries
    // are dropped until a live one turns up or the list is empty.
    while (!fx && !parked.empty()) {
        fx = parked.back().Get();
        parked.pop_back();
    }
    if (fx) {
        // Moved while still inactive, so it does not reappear at the place of its last use.
        fx->GetTransform().SetPosition(pos);
        fx->GetSceneObject().SetActive(true);
    } else {
        fx = world.Instantiate(fxTemplate, pos, Engine::Quat::Identity(), &GetTransform());
    }
    fx->Play();
    // Not awaited. The instance is off the parked list until this runs, so it cannot be handed out
    // twice; a 2 second effect returns after 3.
    ParkAfter(fx, fxTemplate, fx->Duration() + 1);
    return fx;
}

Engine::Task<> MWorld::ParkAfter(Engine::Handle<Engine::ParticleSystem> fx, const Engine::ParticleSystem* fxTemplate, float seconds) {
    // Bound to the world manager: a manager that goes takes its pending parkings with it.
    co_await Engine::Delay(seconds);
    Park(fx, fxTemplate);
}

void MWorld::Park(Engine::Handle<Engine::ParticleSystem> fx, const Engine::ParticleSystem* fxTemplate) {
    Engine::ParticleSystem* p = fx.Get();
    // The instance may have been destroyed during the wait; it is then forgotten, not parked.
    if (!p || p->GetSceneObject().IsDestroyRequested()) return;
    p->Stop(true);
    p->GetSceneObject().SetActive(false);
    _parkedFx[fxTemplate].push_back(fx);
}

const Configs::CombatFeedbackConfig* MWorld::CombatFeedback() const { return _combatFeedback.Get(); }

Engine::RectTransform* MWorld::CurrencyTarget(CurrencyType type) const {
    // Gems use slot 1 and any other type slot 0; SetCurrencyTarget must keep the same mapping.
    const int i = type == CurrencyType::Gems ? 1 : 0;
    return _currencyTargets[i].Get();
}

void MWorld::SetCurrencyTarget(CurrencyType type, Engine::RectTransform* target) { _currencyTargets[type == CurrencyType::Gems ? 1 : 0] = target; }

}  // namespace Oskerra::Quorrin::AppManagers
