/*
 * Holds the program-wide list of system classes and the per-run catalogue of live systems.
 * Automatic creation walks the class list and adds the missing systems to the container's object,
 * while tag switches and waits go through Select, which turns the catalogue into a list of live
 * systems matching a predicate. Entries hold handles, so a destroyed system reads as null. Code
 * that may run hooks or suspend first copies its selection into handles.
 */
#include "framework/ecs/systems_container.h"

#include <algorithm>

#include "engine/async/awaitables.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "framework/ecs/initialized_await.h"
#include "framework/ecs/system_class.h"

namespace Trevalo::Core::ECS {

ENGINE_REFLECT(SystemsContainer, "Trevalo.Core.ECS.SystemsContainer") {}

// ------------------------------------------------------------------ SystemClasses

std::vector<SystemClasses::Entry>& SystemClasses::Entries() {
    // A function-local static is built on first use, so Register can run from another source
    // file's static initialiser, whatever the initialisation order.
    static std::vector<Entry> entries;
    return entries;
}

const std::vector<SystemClasses::Entry>& SystemClasses::All() { return Entries(); }

void SystemClasses::Append(const Entry& entry) {
    auto& entries = Entries();
    // Compares the type_info objects by value, not the info pointers, so the class itself decides
    // what counts as a duplicate.
    const bool listed = std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return *e.info->type == *entry.info->type; });
    if (!listed) entries.push_back(entry);
}

// ------------------------------------------------------------------ SystemsContainer

SystemsContainer* SystemsContainer::Existing() {
    if (!Engine::Runtime::TryCurrent()) return nullptr;
    auto& state = Utilities::SingletonStates::Current().Of(typeid(SystemsContainer));
    // Tested before the instance is read, so a container in shutdown is reported as null even if
    // its handle still resolves.
    if (state.shuttingDown) return nullptr;
    return static_cast<SystemsContainer*>(state.instance.Get());
}

void SystemsContainer::AddSystemToCatalog(BaseSystem* system, const std::type_info& systemClass) {
    if (!system) throw Engine::ArgumentNullError("system");
    // An entry counts even when its system has been destroyed, so the class must be removed from
    // the catalogue before a new system can take its place.
    if (CheckIfSystemCataloged(systemClass)) {
        Engine::Log::Error("[SystemsContainer]: Couldn't add system to catalog " + Engine::TypeName::Full(systemClass) + " -> " +
                           system->GetSceneObject().Name() + "! " + "Another instance of this system is already added.");
        return;
    }
    _systemsCatalog.push_back(Entry{systemClass, system});
}

void SystemsContainer::RemoveSystemFromCatalog(const std::type_info& systemClass) {
    std::erase_if(_systemsCatalog, [&](const Entry& e) { return e.type == std::type_index(systemClass); });
}

// Matches the exact class: a system catalogued under a derived class is not found through its
// base. Null means either no entry or an entry whose system is gone.
BaseSystem* SystemsContainer::Find(const std::type_info& systemClass) const {
    for (const auto& e : _systemsCatalog)
        if (e.type == std::type_index(systemClass)) return e.system.Get();
    return nullptr;
}

bool SystemsContainer::CheckIfSystemCataloged(const std::type_info& systemClass) const {
    return std::any_of(_systemsCatalog.begin(), _systemsCatalog.end(), [&](const Entry& e) { return e.type == std::type_index(systemClass); });
}

bool SystemsContainer::CheckIfSystemEnabled(const std::type_info& systemClass) const {
    BaseSystem* s = Find(systemClass);
    return s && s->Enabled();
}

// Returns raw pointers, good only until code runs that could destroy a system. Dead entries are
// left out, so the result can be shorter than the catalogue.
std::vector<BaseSystem*> SystemsContainer::Select(const std::function<bool(const BaseSystem&)>& pick) const {
    std::vector<BaseSystem*> out;
    for (const auto& e : _systemsCatalog)
        if (BaseSystem* s = e.system.Get(); s && pick(*s)) out.push_back(s);
    return out;
}

std::vector<BaseSystem*> SystemsContainer::CatalogedSystems() const {
    return Select([](const BaseSystem&) { return true; });
}

namespace {
bool HasTag(const BaseSystem& s, const std::string& tag) {
    return std::find(s.Tags().begin(), s.Tags().end(), tag) != s.Tags().end();
}

// Switching runs hooks that may destroy or re-catalogue systems: walk handles, not pointers.
void SwitchAll(const std::vector<BaseSystem*>& systems, bool enabled) {
    // If disabling the first system destroys the second, the second handle yields null and the
    // loop goes on to the third.
    std::vector<Engine::Handle<BaseSystem>> handles(systems.begin(), systems.end());
    for (const auto& h : handles)
        if (BaseSystem* s = h.Get()) s->SetEnabled(enabled);
}
}  // namespace

void SystemsContainer::DisableSystemsWithTag(const std::string& tag) {
    SwitchAll(Select([&](const BaseSystem& s) { return HasTag(s, tag); }), false);
}

void SystemsContainer::EnableSystemsWithTag(const std::string& tag) {
    SwitchAll(Select([&](const BaseSystem& s) { return HasTag(s, tag); }), true);
}

void SystemsContainer::DisableAllRegisteredSystems() { SwitchAll(CatalogedSystems(), false); }

void SystemsContainer::EnableAllRegisteredSystems() { SwitchAll(CatalogedSystems(), true); }

void SystemsContainer::CreateAutomaticSystems() {
    for (const auto& entry : SystemClasses::All()) {
        if (!entry.info->declarations.RegistersAutomatically()) continue;
        // Checked per entry as the loop runs, so a class that got catalogued while an earlier
        // entry was being created is skipped too.
        if (CheckIfSystemCataloged(*entry.info->type)) {
            Engine::Log::Info("System " + entry.info->fullName + " is already registered.");
            continue;
        }
        entry.addTo(GetSceneObject());
    }
}

// Polls once per frame until something matches. The predicate is held by value because it is used
// again after suspensions.
Engine::Task<> SystemsContainer::AwaitInitialization(std::function<bool(const BaseSystem&)> pick) {
    while (Select(pick).empty()) co_await Engine::NextFrame();
    // Nothing suspends between the last poll and this selection.
    std::vector<BaseSystem*> selected = Select(pick);
    std::vector<Engine::Handle<BaseSystem>> snapshot(selected.begin(), selected.end());
    // Each handle is resolved only when its turn comes, since a system may be destroyed while an
    // earlier one is awaited.
    for (const auto& system : snapshot) co_await InitializedAwait(system.Get());
}

Engine::Task<> SystemsContainer::SystemInitializationAwaiter(const std::type_info& systemClass) {
    // The returned task may outlive the caller's reference, so the lambda captures its own
    // type_index.
    const std::type_index type(systemClass);
    return AwaitInitialization([type](const BaseSystem& s) { return std::type_index(*s.ClassInfo().type) == type; });
}

Engine::Task<> SystemsContainer::SystemsWithTagInitializationAwaiter(std::string tag) {
    return AwaitInitialization([tag = std::move(tag)](const BaseSystem& s) { return HasTag(s, tag); });
}

Engine::Task<> SystemsContainer::AllSystemsInitializationAwaiter() {
    return AwaitInitialization([](const BaseSystem&) { return true; });
}

}  // namespace Trevalo::Core::ECS
