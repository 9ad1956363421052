#pragma once
// Private to the assets module's .cpp files (never included from another module): reading and
// writing reflected values as JSON. The only header of the module that sees nlohmann-json.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace Engine::AssetsDetail {

/// Ordered so that files written back by the content checker keep their keys in the authored order.
using Json = nlohmann::ordered_json;

/// Turns the text of a reference field into an object of (or holding a value for) `type`. Throws
/// ContentError for dangling or wrongly typed references.
using RefResolve = std::function<Object*(const std::string& text, const TypeDesc& type, const std::string& pointer)>;
/// Turns a referenced object back into its JSON text (null when it cannot be named).
using RefName = std::function<Json(const Object* object)>;

/// Reads JSON into reflected values; every failure is a ContentError naming the file and pointer.
class JsonReader {
public:
    JsonReader(std::string displayFile, RefResolve resolve) : _file(std::move(displayFile)), _resolve(std::move(resolve)) {}

    void ReadValue(const Json& j, const TypeDesc& type, void* dst, const std::string& pointer) const;
    /// `fields` of `owner` (an Object* for classes, the record itself for records) from a JSON object;
    /// keys that name no field are errors, absent keys keep their current values.
    void ReadFields(const Json& j, const std::vector<const FieldInfo*>& fields, void* owner, const std::string& pointer,
                    const std::string& className) const;
    [[noreturn]] void Fail(const std::string& pointer, const std::string& detail) const;
    const std::string& File() const { return _file; }

private:
    std::string _file;
    RefResolve _resolve;
};

Json WriteValue(const TypeDesc& type, const void* src, const RefName& name);
Json WriteFields(const std::vector<const FieldInfo*>& fields, const void* owner, const RefName& name);

/// One JSON-pointer token ("a/b" -> "a~1b").
std::string PointerToken(const std::string& key);
/// "object", "array", "string", "number", "boolean" or "null", for messages.
std::string JsonTypeName(const Json& j);
/// The class a reference field refers to, for messages ("Engine.Transform").
std::string RefTargetName(const TypeDesc& ref);
/// Pointers to the fields of a record type, in declaration order.
std::vector<const FieldInfo*> FieldPointers(const std::vector<FieldInfo>& fields);

}  // namespace Engine::AssetsDetail
