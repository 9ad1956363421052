// The UI manager's creation: the display hierarchy, the creation of the configured entities and their
// registration, entity resolution and the manager's own log lines.
#include "framework/ui/ui_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/async/awaitables.h"
#include "engine/async/cancellation.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/time.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/managers/first_value_await.h"
#include "framework/managers/managers.h"

namespace Trevalo::Core::UI {

// Lists the four editor-set fields; the run-time state stays out of the reflection.
ENGINE_REFLECT(UIManager, "Trevalo.Core.UI.UIManager") {
    r.Field("_uiConfig", &UIManager::_uiConfig)
        .Field("_startFaded", &UIManager::_startFaded)
        .Field("_startFadeColor", &UIManager::_startFadeColor)
        .Field("_logEnabled", &UIManager::_logEnabled);
}

UIManager::UIManager() = default;
UIManager::~UIManager() = default;

// ---------------------------------------------------------------- exposed state and logging

Engine::Canvas* UIManager::MainCanvas() const { return _mainCanvas.Get(); }
Engine::CanvasScaler* UIManager::MainCanvasScaler() const { return _mainCanvasScaler.Get(); }

// Skips handles whose panel was destroyed, so the result can be shorter than the stored list but
// holds no null.
std::vector<UIPanel*> UIManager::ShowedPanels() const {
    std::vector<UIPanel*> out;
    for (const auto& p : _showedPanels)
        if (UIPanel* panel = p.Get()) out.push_back(panel);
    return out;
}

std::vector<UIWindow*> UIManager::WindowsStack() const {
    std::vector<UIWindow*> out;
    for (const auto& w : _windowsStack)
        if (UIWindow* window = w.Get()) out.push_back(window);
    return out;
}

// Compares for the exact kind: a class derived from UIWindow gives null here, although CreateEntry
// would place its entity under the UIWindow parent.
Engine::Transform* UIManager::ParentOfKind(std::type_index kind) const {
    for (const auto& [type, parent] : _showHierarchy)
        if (type == kind) return parent.Get();
    return nullptr;
}

void UIManager::Log(std::string_view message) const {
    if (_logEnabled) Engine::Log::Info("[UIManager]: " + std::string(message), this);
}
void UIManager::LogWarning(std::string_view message) const { Engine::Log::Warning("[UIManager]: " + std::string(message), this); }
void UIManager::LogError(std::string_view message) const { Engine::Log::Error("[UIManager]: " + std::string(message), this); }

// Equality is tested first, so a class matches itself even without reflection data; an unreflected
// class matches nothing else.
bool UIManager::IsSameOrSubclass(std::type_index a, std::type_index b) {
    if (a == b) return true;
    const Engine::ClassInfo* cls = Engine::ClassRegistry::Find(a);
    return cls && cls->IsSubclassOf(b);
}

// ---------------------------------------------------------------- creation

std::vector<std::pair<Engine::SceneObject*, std::type_index>> UIManager::GetHierarchyStructure() {
    // The order counts twice: it sets the sibling order of the parents, and CreateEntry takes the
    // first kind that fits. An override that adds a more specific kind must put it before its base
    // kind.
    Engine::World& world = Engine::World::Current();
    return {
        {world.CreateObject("Windows"), typeid(UIWindow)},
        {world.CreateObject("WindowDependentPanels"), typeid(UIWindowDependentPanel)},
        {world.CreateObject("SelfDependentPanels"), typeid(UISelfDependentPanel)},
        {world.CreateObject("PopUpPanels"), typeid(UIPopUpPanel)},
    };
}

void UIManager::AddAsElementsParent(Engine::SceneObject* element) {
    if (!element) throw Engine::ArgumentNullError("element");
    // Adds a rectangle transform only when the object does not have one already.
    auto* rect = dynamic_cast<Engine::RectTransform*>(&element->GetTransform());
    if (!rect) rect = element->AddComponent<Engine::RectTransform>();
    // Parented first, because the local values set below are relative to the new parent.
    rect->SetParent(&GetTransform(), false);
    rect->SetLocalRotation(Engine::Quat::Identity());
    rect->SetLocalScale(Engine::Vec3::One());
    rect->SetLocalPosition(Engine::Vec3::Zero());
    rect->SetPivot({0.5f, 0.5f});
    rect->FillParent();
}

// Without a configuration the manager gives itself up. Otherwise the order matters: the
// subscription must exist before CreateEntities publishes the first entity, and the hierarchy must
// exist before the fade layer is moved and entities are given parents.
void UIManager::WhenCreated() {
    if (!_uiConfig) {
        LogError("UIConfig should be stated!");
        LogError("Self destructed.");
        // WhenEnabled and WhenDisabled read this flag, so a manager that gave itself up is neither
        // put in the container nor taken out of it.
        _selfDestructed = true;
        Engine::Destroy(this);
        return;
    }
    _mainCanvas = GetComponent<Engine::Canvas>();
    _mainCanvasScaler = GetComponent<Engine::CanvasScaler>();
    // The value starts as a pair of nulls, which the test below drops; real pairs come from
    // CreateEntry.
    _lifetimeDisposables.Add(_newEntity.Subscribe([this](const EntityPair& pair) {
        if (pair.first && pair.second) RegisterEntity(*pair.first, pair.second).Forget();
    }));
    CreateHierarchy();
    _windowsStack.clear();
    (_startFaded ? Fade(0) : FadeOut(0)).Forget();
    CreateEntities().Forget();
}

void UIManager::WhenEnabled() {
    if (_selfDestructed || IsDestroyRequested()) return;
    if (auto* container = ManagersCore::ManagersContainer::Instance()) container->RegisterManager<UIManager>(this);
}

void UIManager::WhenDisabled() {
    if (!_selfDestructed)
        if (auto* container = ManagersCore::ManagersContainer::Instance()) container->UnregisterManager<UIManager>(this);
    // Ends the subscription to _newEntity, whose callback holds a plain pointer to this manager.
    _lifetimeDisposables.Clear();
}

// Later siblings draw over earlier ones: entities of no kind lowest, the fade layer on top.
void UIManager::CreateHierarchy() {
    Engine::World& world = Engine::World::Current();
    Engine::SceneObject* defaultParent = world.CreateObject("DefaultParent");
    defaultParent->SetLayer(UI_LAYER);
    AddAsElementsParent(defaultParent);
    // Read after AddAsElementsParent, which may have given the object a rectangle transform.
    _defaultEntitiesParent = &defaultParent->GetTransform();

    // The structure comes from a virtual method, so a derived manager can supply its own kinds; a
    // null object among them throws.
    for (auto& [object, kind] : GetHierarchyStructure()) {
        if (!object) throw Engine::ArgumentNullError("hierarchy object");
        object->SetLayer(UI_LAYER);
        AddAsElementsParent(object);
        _showHierarchy.emplace_back(kind, &object->GetTransform());
    }

    Engine::SceneObject* fade = world.CreateObject("FadeImage");
    fade->SetLayer(UI_LAYER);
    AddAsElementsParent(fade);
    _fadeCG = fade->AddComponent<Engine::CanvasGroup>();
    _fadeImage = fade->AddComponent<Engine::Image>();
    _fadeImage->SetRaycastTarget(false);
    // The colour's own alpha is dropped: a start colour of (0.2, 0.1, 0, 0.3) becomes (0.2, 0.1,
    // 0, 1).
    _fadeImage->SetColor({_startFadeColor.r, _startFadeColor.g, _startFadeColor.b, 1});
}

// Works on a copy of the entries with a set template, so a change to the configuration's list
// between two steps does not disturb the loop. With A and C marked for start-up and B and D not, A
// and C are created together, B after one update step and D after another.
Engine::Task<> UIManager::CreateEntities() {
    std::vector<UIEntityData> entries;
    for (const UIEntityData& entry : _uiConfig->UIEntities)
        if (entry.Prefab) entries.push_back(entry);
    bool anyAtStartUp = false;
    for (const UIEntityData& entry : entries)
        if (entry.LoadAtStartUp) {
            CreateEntry(entry);
            anyAtStartUp = true;
        }
    // Separates the start-up batch from the rest; with no start-up entry this wait is skipped and
    // the first remaining entry is created straight away.
    if (anyAtStartUp) co_await Engine::Yield(Engine::FrameStage::Update);
    for (const UIEntityData& entry : entries)
        if (!entry.LoadAtStartUp) {
            CreateEntry(entry);
            co_await Engine::Yield(Engine::FrameStage::Update);
        }
}

// Instantiates under the default parent, moves the instance to the parent of its kind and then
// publishes it for registration.
void UIManager::CreateEntry(const UIEntityData& entry) {
    // Checked again because the template or the parent may have been destroyed while
    // CreateEntities was waiting between entries.
    const Engine::SceneObject* prefab = entry.Prefab.Get();
    Engine::Transform* parent = _defaultEntitiesParent.Get();
    if (!prefab || !parent) return;
    // Zero position and no rotation relative to the parent, so that a screen-filling template lands
    // where its own layout puts it.
    Engine::SceneObject* instance = Engine::World::Current().Instantiate(prefab, parent->Position(), parent->Rotation(), parent);
    Log(fmt::format("{} => instantiated at {} -> frame = {}", prefab->Name(), static_cast<float>(Engine::Time::RealtimeSinceStartup()),
                    Engine::Time::FrameCount()));
    UIEntity* entity = instance->GetComponent<UIEntity>();
    if (!entity) {
        LogError("Couldn't create ui entity " + prefab->Name() + " -> Its template carries no UIEntity.");
        return;
    }
    const std::type_info& entityClass = typeid(*entity);
    // The first fitting kind wins: a UIWindow subclass stops at the first default entry and lands
    // under "Windows". An entity that fits none stays under the default parent.
    for (const auto& [kind, kindParent] : _showHierarchy)
        if (IsSameOrSubclass(entityClass, kind)) {
            if (Engine::Transform* t = kindParent.Get()) instance->GetTransform().SetParent(t, true);
            break;
        }
    // Published last, with the parent settled, because the subscriber from WhenCreated starts
    // RegisterEntity, which deactivates the entity.
    _newEntity = EntityPair{&entityClass, entity};
}

// Destroys the newcomer's whole scene object, not just its component; the entity registered first
// stays in place.
void UIManager::RejectDuplicate(const std::type_info& entityClass, UIEntity& entity) {
    LogError("Couldn't register ui entity " + Engine::TypeName::Full(entityClass) + " -> Another instance of this entity is already registered.");
    Engine::Destroy(&entity.GetSceneObject());
}

// Takes a handle because the entity can be destroyed while its preparation is awaited. The class
// reference stays valid across that wait, since type_info objects live until the program ends.
Engine::Task<> UIManager::RegisterEntity(const std::type_info& entityClass, Engine::Handle<UIEntity> handle) {
    UIEntity* entity = handle.Get();
    if (!entity) co_return;
    if (_registeredEntities.contains(entityClass)) {
        RejectDuplicate(entityClass, *entity);
        co_return;
    }
    // Deactivated before OnCreation, so the entity is not visible while it prepares.
    entity->GetSceneObject().SetActive(false);
    co_await entity->OnCreation();
    // Read again after the wait; an entity destroyed meanwhile is dropped without registration.
    entity = handle.Get();
    if (!entity) co_return;
    // Another entity of the class may have finished its own slower preparation meanwhile.
    if (_registeredEntities.contains(entityClass)) {
        // If the first of two instances needs five frames to prepare and the second two, the
        // second registers and the first is rejected here.
        RejectDuplicate(entityClass, *entity);
        co_return;
    }
    // Stored before it is announced, so code woken by the announcement already finds the entity
    // through ResolveUIEntity.
    _registeredEntities[entityClass] = handle;
    _newRegisteredEntity = handle;
    Log(fmt::format("{} => registered at {} -> frame = {}", entity->GetSceneObject().Name(),
                    static_cast<float>(Engine::Time::RealtimeSinceStartup()), Engine::Time::FrameCount()));
}

// ---------------------------------------------------------------- entity resolution

UIEntity* UIManager::ResolveUIEntity(const std::type_info& entityClass) const {
    auto it = _registeredEntities.find(entityClass);
    return it == _registeredEntities.end() ? nullptr : it->second.Get();
}

Engine::Task<UIEntity*> UIManager::ResolveUIEntityAsync(const std::type_info& entityClass, float timeOut) {
    // The registry is asked first because _newRegisteredEntity holds just the latest registration;
    // waiting on it alone would miss an entity registered before that one.
    if (UIEntity* registered = ResolveUIEntity(entityClass)) co_return registered;

    Engine::CancellationSource timeout;
    // Counts real time, so the wait also runs out while game time stands still.
    timeout.CancelAfterRealtime(timeOut);
    std::optional<Engine::Handle<UIEntity>> found = co_await ManagersCore::FirstValueAwait<Engine::Handle<UIEntity>>(
        _newRegisteredEntity,
        [&entityClass](const Engine::Handle<UIEntity>& e) {
            // Asks for the exact class, as the registry does; a registered subclass does not end
            // the wait.
            const UIEntity* entity = e.Get();
            return entity && typeid(*entity) == entityClass;
        },
        timeout.Token());
    // The timer is no longer needed, whether the wait ended by a match or by the time-out.
    timeout.Dispose();
    // An empty result means that the time-out came first, and only that case reaches the error
    // below.
    if (found) co_return found->Get();

    LogError("Awaiting for UI Entity (" + Engine::TypeName::Full(entityClass) + ") registration timed out!");
    co_return nullptr;
}

}  // namespace Trevalo::Core::UI
