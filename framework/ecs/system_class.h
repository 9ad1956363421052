#pragma once
// How a concrete system class is written, and the program's list of system classes.
//
//   class ESFindTarget : public SystemClass<ESFindTarget> {                 // an OnEntitySystem
//       ENGINE_REFLECTED(ESFindTarget)
//   public:
//       static SystemDeclarations Declarations() { return {RegisterAutomatically{}, OnEntitiesWithComponents<CFindTarget>{}}; }
//   protected:
//       Engine::Task<> OnSystemEnable() override;
//       void OnEntityRegistered(Entity* entity) override;
//       void OnSystemUpdate() override;
//   };
//   class CSPicture : public SystemClass<CSPicture, OnComponentSystem<CPicture>> { ... };
//
// SystemClass hands the base the class's declarations and, at construction, reports every engine
// entry point the class declares itself. Automatic creation only knows the classes listed with
// SystemClasses::Register, in the order registered: list them in one place, in declaration order.

#include <typeindex>
#include <vector>

#include "engine/core/scene_object.h"
#include "framework/ecs/base_system.h"
#include "framework/ecs/on_entity_system.h"

namespace Trevalo::Core::ECS {

template <class Self, class Base = OnEntitySystem>
class SystemClass : public Base {
    static_assert(std::is_base_of_v<BaseSystem, Base>, "a system derives from BaseSystem, OnEntitySystem or OnComponentSystem<T>");

public:
    SystemClass() : Base(SystemClassInfo::Of<Self>()) { this->ReportProhibitedMethods(); }
};

/// The program's system classes, in registration order (program-wide, not per run).
class SystemClasses {
public:
    struct Entry {
        const SystemClassInfo* info;
        /// Adds a new system of the class to `object` (creation and enabling run inside on an
        /// active object).
        BaseSystem* (*addTo)(Engine::SceneObject& object);
    };

    /// Appends the classes in the order given; a class already listed keeps its place. Returns true
    /// so that it can initialise a static: `static const bool listed = SystemClasses::Register<A, B>();`
    template <class... Systems>
    static bool Register() {
        (Append(Entry{&SystemClassInfo::Of<Systems>(), &AddTo<Systems>}), ...);
        return true;
    }
    static const std::vector<Entry>& All();

private:
    template <class S>
    static BaseSystem* AddTo(Engine::SceneObject& object) {
        static_assert(std::is_base_of_v<BaseSystem, S> && !std::is_abstract_v<S>, "only concrete systems are listed");
        return object.AddComponent<S>();
    }
    static void Append(const Entry& entry);
    static std::vector<Entry>& Entries();
};

}  // namespace Trevalo::Core::ECS
