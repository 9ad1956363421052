/*
 * Puts a class-name prefix on log lines and sends them to the engine log with a scene object as
 * context. The Log family goes through Write, which drops the context when it cannot be had, while
 * the ELog family goes through EWrite, which takes it from the behaviour passed in and throws if
 * there is none.
 */
#include "framework/managers/mb_with_log.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_name.h"
#include "engine/core/world.h"

namespace Trevalo::Utilities {

ENGINE_REFLECT(DontDestroyOnSceneLoad, "Trevalo.Utilities.DontDestroyOnSceneLoad") {}

std::string MBWithLog::GetPrefix() const { return "<b>[" + Engine::TypeName::ShortOf(*this) + "]:</b> "; }

void MBWithLog::Write(Engine::LogLevel level, std::string_view message) const {
    const std::string text = GetPrefix() + std::string(message);
    try {
        // Throwing here leads to the same fallback as a failing GetSceneObject, so a behaviour
        // being destroyed still gets its line out, with the prefix but no context.
        if (IsDestroyRequested()) throw Engine::NullReferenceError("destroyed");
        Engine::Log::Write(level, text, &GetSceneObject());
    } catch (...) {
        // Logging never fails the caller: without a usable context, the line goes out without one.
        Engine::Log::Write(level, text, nullptr);
    }
}

void MBWithLog::Log(std::string_view message) const { Write(Engine::LogLevel::Info, message); }
void MBWithLog::LogWarning(std::string_view message) const { Write(Engine::LogLevel::Warning, message); }
void MBWithLog::LogError(std::string_view message) const { Write(Engine::LogLevel::Error, message); }

std::string MBSystemWithLog::GetPrefix(const Engine::SceneObject& go) const {
    // A system of class Foo logging for an object named Door gets "<b>[Foo, Door]:</b> ".
    return "<b>[" + Engine::TypeName::ShortOf(*this) + ", " + go.Name() + "]:</b> ";
}

void MBSystemWithLog::EWrite(Engine::LogLevel level, std::string_view message, const Engine::Object* o) const {
    // dynamic_cast gives null both for a null pointer and for an object of another kind, so the
    // one test below covers both.
    const auto* b = dynamic_cast<const Engine::Behaviour*>(o);
    if (!b) throw Engine::NullReferenceError("ELog needs a behaviour to log for.");
    const Engine::SceneObject& go = b->GetSceneObject();
    Engine::Log::Write(level, GetPrefix(go) + std::string(message), &go);
}

void MBSystemWithLog::ELog(std::string_view m, const Engine::Object* o) const { EWrite(Engine::LogLevel::Info, m, o); }
void MBSystemWithLog::ELogWarning(std::string_view m, const Engine::Object* o) const { EWrite(Engine::LogLevel::Warning, m, o); }
void MBSystemWithLog::ELogError(std::string_view m, const Engine::Object* o) const { EWrite(Engine::LogLevel::Error, m, o); }

// Runs on creation, so adding the component is enough to request survival.
void DontDestroyOnSceneLoad::WhenCreated() { Engine::World::Current().SurviveSceneLoads(&GetSceneObject()); }

}  // namespace Trevalo::Utilities
