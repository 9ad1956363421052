#pragma once
// Edit-time checks of content objects, registered per class. `quorrin content check` runs them on
// every configuration asset and every component of every template and scene; a check reports
// messages and may correct fields (`--fix` writes the corrected values back to the file).
//
// Checks are registered by the module's registration function, next to its reflected types:
//   Engine::ContentValidators::Register<LevelsConfig>(&LevelsConfig::Check);

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

enum class ValidationSeverity { Warning, Error };

struct ValidationMessage {
    ValidationSeverity severity = ValidationSeverity::Error;
    std::string text;
    /// The offending field's JSON path below the object's fields ("waveDuration", "Items/3/Hp"), which
    /// the report appends to the object's pointer; "" when the message is about the object as a whole.
    std::string field = {};
};

/// What one check run sees and reports.
class ValidationContext {
public:
    explicit ValidationContext(std::string assetPath) : _assetPath(std::move(assetPath)) {}
    /// The content path of the file being checked.
    const std::string& AssetPath() const { return _assetPath; }
    void Warning(std::string text) { _messages.push_back({ValidationSeverity::Warning, std::move(text)}); }
    void Error(std::string text) { _messages.push_back({ValidationSeverity::Error, std::move(text)}); }
    /// An error about one field: `field` is its JSON path below the object's fields ("Items/0/Hp").
    void FieldError(std::string field, std::string text) {
        _messages.push_back({ValidationSeverity::Error, std::move(text), std::move(field)});
    }
    const std::vector<ValidationMessage>& Messages() const { return _messages; }

private:
    std::string _assetPath;
    std::vector<ValidationMessage> _messages;
};

class ContentValidators {
public:
    using Check = std::function<void(Object&, ValidationContext&)>;
    /// Adds a check for objects of the class `type` (and its reflected subclasses). A check already
    /// registered under the same `key` for that class is not added again, so registering is idempotent.
    static void Register(std::type_index type, std::uintptr_t key, Check check);
    /// A check written as a function (a captureless lambda converts): its address is its key.
    template <class T>
    static void Register(void (*check)(T&, ValidationContext&)) {
        Register(typeid(T), reinterpret_cast<std::uintptr_t>(check),
                 [check](Object& o, ValidationContext& v) { check(static_cast<T&>(o), v); });
    }
    /// Runs every check that applies to the object's class, base classes' checks first.
    static void Run(Object& object, ValidationContext& context);
    /// True when some check applies to the object.
    static bool Applies(const Object& object);
};

}  // namespace Engine
