#pragma once
// Behaviour bases whose log lines carry the class's short name in front, so that every message in the
// console says who wrote it: "<b>[UIWMain]:</b> Opened".

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"

namespace Trevalo::Utilities {

class MBWithLog : public Engine::Behaviour {
public:
    /// "<b>[" + short run-time class name + "]:</b> ".
    std::string GetPrefix() const;
    /// Prefixed information line with this behaviour's scene object as context.
    void Log(std::string_view message) const;
    void LogWarning(std::string_view message) const;
    void LogError(std::string_view message) const;

protected:
    void Write(Engine::LogLevel level, std::string_view message) const;
};

/// Base of the systems: logs on behalf of another behaviour, naming its scene object in the prefix.
class MBSystemWithLog : public MBWithLog {
public:
    using MBWithLog::GetPrefix;
    /// "<b>[" + short class name + ", " + name of `go` + "]:</b> ".
    std::string GetPrefix(const Engine::SceneObject& go) const;
    /// `o` must be a behaviour; its scene object is the context and is named in the prefix. A null
    /// `o`, or one that is not a behaviour, throws NullReferenceError (there is no fallback).
    void ELog(std::string_view message, const Engine::Object* o) const;
    void ELogWarning(std::string_view message, const Engine::Object* o) const;
    void ELogError(std::string_view message, const Engine::Object* o) const;

private:
    void EWrite(Engine::LogLevel level, std::string_view message, const Engine::Object* o) const;
};

/// Keeps its scene object (with its hierarchy root) alive across scene loads.
class DontDestroyOnSceneLoad : public Engine::Behaviour {
    ENGINE_REFLECTED(DontDestroyOnSceneLoad)
protected:
    void WhenCreated() override;
};

/// An execution-order declaration no class carries and nothing reads; kept for completeness of the
/// behaviour bases.
class ScriptExecutionOrder {
public:
    explicit ScriptExecutionOrder(int order) : _executionOrder(order) {}
    int ExecutionOrder() const { return _executionOrder; }

private:
    int _executionOrder;
};

}  // namespace Trevalo::Utilities
