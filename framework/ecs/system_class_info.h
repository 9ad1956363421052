#pragma once
// What the framework knows about one system class, gathered once per class at compile time: its
// full name, its class-level declarations and the engine entry points it declares itself (which a
// system must not: it extends the framework through the OnSystem… hooks).

#include <concepts>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_name.h"
#include "framework/ecs/system_declarations.h"

namespace Trevalo::Core::ECS {

struct SystemClassInfo {
    const std::type_info* type = &typeid(void);
    /// Namespaces included, dotted.
    std::string fullName;
    /// From Self::Declarations() when the class (or a base) has one; empty otherwise.
    SystemDeclarations declarations;
    /// Entry points Self declares itself (protected ones are seen when Self is ENGINE_REFLECTED).
    std::vector<std::string_view> prohibitedMethods;

    /// The one description of class Self, built on first use.
    template <class Self>
    static const SystemClassInfo& Of() {
        static const SystemClassInfo info = Make<Self>();
        return info;
    }

private:
    template <class Self>
    static SystemClassInfo Make() {
        SystemClassInfo info;
        info.type = &typeid(Self);
        info.fullName = Engine::TypeName::Full<Self>();
        if constexpr (requires { { Self::Declarations() } -> std::convertible_to<SystemDeclarations>; })
            info.declarations = Self::Declarations();
        info.prohibitedMethods = Engine::EntryPointsOf<Self>::Declared();
        return info;
    }
};

}  // namespace Trevalo::Core::ECS
