#pragma once
// Class-level declarations of a system, written next to the class and read once, when a system of
// the class is created:
//
//   class ESShooting : public SystemClass<ESShooting> {
//   public:
//       static SystemDeclarations Declarations() {
//           return {RegisterAutomatically{}, OnEntitiesWithComponents<CWeapon, CFindTarget>{}};
//       }
//   };
//
// RegisterAutomatically and SystemExecutionOrder are given at most once; the other four accumulate
// when given several times (repeats are dropped, first occurrence keeps its place).

#include <algorithm>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/errors.h"
#include "framework/ecs/entity_component.h"

namespace Trevalo::Core::ECS {

class BaseSystem;

/// Component or system classes named by a declaration, in the order written.
using ClassList = std::vector<const std::type_info*>;

/// Base of the six declaration kinds (only they are accepted by SystemDeclarations).
struct SystemDeclaration {};

/// The framework creates one system of this class at start (ESystems::CreateAutomaticSystems).
struct RegisterAutomatically : SystemDeclaration {};

/// An execution order, clamped to -50..50 and offset by 200, so 150..250. Stored only: the main
/// loop does not read it.
class SystemExecutionOrder : public SystemDeclaration {
public:
    explicit SystemExecutionOrder(int order) : _executionOrder(std::clamp(order, -50, 50) + 200) {}
    int ExecutionOrder() const { return _executionOrder; }

private:
    int _executionOrder;
};

/// The entities of the system carry every one of these component classes, enabled.
template <class... Components>
struct OnEntitiesWithComponents : SystemDeclaration {
    static_assert((std::is_base_of_v<EntityComponent<>, Components> && ...), "OnEntitiesWithComponents names component classes");
    static ClassList RequiredComponents() { return {&typeid(Components)...}; }
};

/// The entities of the system carry none of these component classes enabled.
template <class... Components>
struct OnEntitiesWithoutComponents : SystemDeclaration {
    static_assert((std::is_base_of_v<EntityComponent<>, Components> && ...), "OnEntitiesWithoutComponents names component classes");
    static ClassList ExcludedComponents() { return {&typeid(Components)...}; }
};

/// Tags for switching systems in bulk (exact, case-sensitive).
class SystemTags : public SystemDeclaration {
public:
    SystemTags(std::initializer_list<std::string> tags) : _tags(tags) {}
    const std::vector<std::string>& Tags() const { return _tags; }

private:
    std::vector<std::string> _tags;
};

/// Systems that must be catalogued and enabled next to this one (reported when missing).
template <class... Systems>
struct RequireAnotherSystems : SystemDeclaration {
    static_assert((std::is_base_of_v<BaseSystem, Systems> && ...), "RequireAnotherSystems names system classes");
    static ClassList RequiredSystems() { return {&typeid(Systems)...}; }
};

/// Everything one system class declares, folded.
class SystemDeclarations {
public:
    SystemDeclarations() = default;
    template <class... Ds>
        requires(sizeof...(Ds) > 0 && (std::is_base_of_v<SystemDeclaration, Ds> && ...))
    SystemDeclarations(const Ds&... declarations) {
        (Add(declarations), ...);
    }

    bool RegistersAutomatically() const { return _registerAutomatically; }
    /// 150..250 when declared.
    std::optional<int> ExecutionOrder() const { return _executionOrder; }
    const ClassList& RequiredComponents() const { return _requiredComponents; }
    const ClassList& ExcludedComponents() const { return _excludedComponents; }
    const std::vector<std::string>& Tags() const { return _tags; }
    const ClassList& RequiredSystems() const { return _requiredSystems; }

private:
    void Add(const RegisterAutomatically&) {
        if (_registerAutomatically) throw Engine::InvalidOperationError("RegisterAutomatically is declared once per system class.");
        _registerAutomatically = true;
    }
    void Add(const SystemExecutionOrder& d) {
        if (_executionOrder) throw Engine::InvalidOperationError("SystemExecutionOrder is declared once per system class.");
        _executionOrder = d.ExecutionOrder();
    }
    template <class... Cs>
    void Add(const OnEntitiesWithComponents<Cs...>& d) { Union(_requiredComponents, d.RequiredComponents()); }
    template <class... Cs>
    void Add(const OnEntitiesWithoutComponents<Cs...>& d) { Union(_excludedComponents, d.ExcludedComponents()); }
    void Add(const SystemTags& d) {
        for (const auto& tag : d.Tags())
            if (std::find(_tags.begin(), _tags.end(), tag) == _tags.end()) _tags.push_back(tag);
    }
    template <class... Ss>
    void Add(const RequireAnotherSystems<Ss...>& d) { Union(_requiredSystems, d.RequiredSystems()); }

    static void Union(ClassList& into, const ClassList& more) {
        for (const auto* c : more)
            if (std::none_of(into.begin(), into.end(), [c](const std::type_info* t) { return *t == *c; })) into.push_back(c);
    }

    bool _registerAutomatically = false;
    std::optional<int> _executionOrder;
    ClassList _requiredComponents;
    ClassList _excludedComponents;
    std::vector<std::string> _tags;
    ClassList _requiredSystems;
};

}  // namespace Trevalo::Core::ECS
