#pragma once
// Components and systems of the systems tests. Every system writes what happens to it into one
// journal: "<system> reg <entity>" (with " (in set)" when the entity is already in AffectedEntities),
// "<system> unreg <entity>", "<system> bag <entity>" when an entity's bag ends, "<system> disabled".

#include <functional>
#include <string>
#include <vector>

#include "engine/async/awaitables.h"
#include "framework/ecs/on_component_system.h"
#include "framework/ecs/system_class.h"

namespace SysProbe {

using namespace Trevalo::Core::ECS;

class CA : public EntityComponent<CA> {};
class CB : public EntityComponent<CB> {};
class CX : public EntityComponent<CX> {};

inline std::vector<std::string> journal;

template <class Self, class Base = OnEntitySystem>
class Recording : public SystemClass<Self, Base> {
public:
    /// While false, OnSystemEnable waits (checked at every update stage).
    static inline bool gateOpen = true;
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;

protected:
    static std::string Name() { return Engine::TypeName::Short<Self>(); }
    static std::string NameOf(Entity* e) { return e->GetSceneObject().Name(); }

    Engine::Task<> OnSystemEnable() override { co_await Engine::WaitUntil([] { return gateOpen; }); }
    void OnSystemDisable() override { journal.push_back(Name() + " disabled"); }
    void OnSystemUpdate() override { ++updates; }
    void OnSystemFixedUpdate() override { ++fixedUpdates; }
    void OnSystemLateUpdate() override { ++lateUpdates; }
};

template <class Self>
class EntityRecording : public Recording<Self> {
protected:
    void OnEntityRegistered(Entity* e) override {
        journal.push_back(this->Name() + " reg " + this->NameOf(e) + (this->AffectedEntities().Contains(e) ? " (in set)" : ""));
        this->AddToEntityDisposable(e, Engine::Disposable::Create([text = this->Name() + " bag " + this->NameOf(e)] { journal.push_back(text); }));
    }
    void OnEntityUnregistered(Entity* e) override { journal.push_back(this->Name() + " unreg " + this->NameOf(e)); }
};

/// Entities with A and B.
class SAB : public EntityRecording<SAB> {
    ENGINE_REFLECTED(SAB)
public:
    static SystemDeclarations Declarations() { return {OnEntitiesWithComponents<CA, CB>{}}; }
};

/// The same entities, to show the order in which systems react.
class SAB2 : public EntityRecording<SAB2> {
    ENGINE_REFLECTED(SAB2)
public:
    static SystemDeclarations Declarations() { return {OnEntitiesWithComponents<CA>{}, OnEntitiesWithComponents<CB, CA>{}}; }
};

/// Entities with A and without X.
class SAnotX : public EntityRecording<SAnotX> {
    ENGINE_REFLECTED(SAnotX)
public:
    static SystemDeclarations Declarations() { return {OnEntitiesWithComponents<CA>{}, OnEntitiesWithoutComponents<CX>{}}; }
};

/// Entities with X; its registration hook deactivates the entity's object at once.
class SKick : public EntityRecording<SKick> {
    ENGINE_REFLECTED(SKick)
public:
    static SystemDeclarations Declarations() { return {OnEntitiesWithComponents<CX>{}}; }

protected:
    void OnEntityRegistered(Entity* e) override {
        EntityRecording<SKick>::OnEntityRegistered(e);
        e->GetSceneObject().SetActive(false);
    }
};

/// Entities with A and B, walked through their rows when the test asks; `visit` runs for each one.
class SWalkAB : public EntityRecording<SWalkAB> {
    ENGINE_REFLECTED(SWalkAB)
public:
    static SystemDeclarations Declarations() { return {OnEntitiesWithComponents<CA, CB>{}}; }
    std::function<void(Entity&)> visit;
    struct Seen {
        Entity* entity;
        CA* a;
        CB* b;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> Walk() {
        std::vector<Seen> seen;
        ForEachMatched<CB, CA>([&](Entity& e, CB& b, CA& a) {
            seen.push_back({&e, &a, &b});
            if (visit) visit(e);
        });
        return seen;
    }
    /// What the entity lookups give for the matched entities, in matching order.
    std::vector<Seen> LookedUp() const {
        std::vector<Seen> seen;
        for (Entity* e : AffectedEntities())
            if (e->EComponent<CA>() && e->EComponent<CB>()) seen.push_back({e, e->EComponent<CA>(), e->EComponent<CB>()});
        return seen;
    }
    void WalkX() { ForEachMatched<CX>([](Entity&, CX&) {}); }
};

/// Over the A components of entities that also carry B.
class SCompA : public Recording<SCompA, OnComponentSystem<CA>> {
    ENGINE_REFLECTED(SCompA)
public:
    static SystemDeclarations Declarations() { return {OnEntitiesWithComponents<CB>{}}; }

protected:
    void OnComponentRegistered(CA* c) override {
        journal.push_back("SCompA comp reg " + c->GetSceneObject().Name() + (AffectedComponents().Contains(c) ? " (in set)" : ""));
    }
    void OnComponentUnregistered(CA* c) override {
        journal.push_back("SCompA comp unreg " + c->GetSceneObject().Name() + (AffectedComponents().Contains(c) ? " (in set)" : ""));
    }
};

/// Declares two engine entry points itself.
class SRude : public SystemClass<SRude> {
    ENGINE_REFLECTED(SRude)
protected:
    void WhenEnabled() override { SystemClass<SRude>::WhenEnabled(); }
    void EachFrame() override {}
};

/// Needs SAB next to it.
class SNeedy : public SystemClass<SNeedy> {
    ENGINE_REFLECTED(SNeedy)
public:
    static SystemDeclarations Declarations() { return {RequireAnotherSystems<SAB>{}, RequireAnotherSystems<SAB>{}}; }
};

class STagA : public Recording<STagA> {
    ENGINE_REFLECTED(STagA)
public:
    static SystemDeclarations Declarations() { return {SystemTags{"combat", "Combat"}, SystemTags{"combat"}}; }
};

class STagB : public Recording<STagB> {
    ENGINE_REFLECTED(STagB)
public:
    static SystemDeclarations Declarations() { return {SystemTags{"combat"}}; }
};

/// Created automatically; listed after SPlain and before SAutoSecond.
class SAutoFirst : public Recording<SAutoFirst> {
    ENGINE_REFLECTED(SAutoFirst)
public:
    static SystemDeclarations Declarations() { return {RegisterAutomatically{}, SystemExecutionOrder(-80)}; }
};

class SPlain : public Recording<SPlain> {
    ENGINE_REFLECTED(SPlain)
};

class SAutoSecond : public Recording<SAutoSecond> {
    ENGINE_REFLECTED(SAutoSecond)
public:
    static SystemDeclarations Declarations() { return {RegisterAutomatically{}}; }
};

}  // namespace SysProbe
