#pragma once
// The JSON text of reflected values: one member per serialized field, by field name. Used by the
// persistent data (records stored as strings) and by anything that needs a reflected value as text.
// References are written as "asset:<path>" when they point at a loaded asset, null otherwise.

#include <string>

#include "engine/core/reflection.h"

namespace Engine {

/// JSON text of any reflected value (a record gives an object of its fields). Compact, one line.
std::string ToJsonText(const TypeDesc& type, const void* value);
/// Reads JSON text into a value; fields absent from the text keep their current values. Throws
/// ParseError ("<pointer>: <what is wrong>") for malformed text, unknown fields or wrong kinds.
void FromJsonText(const std::string& text, const TypeDesc& type, void* value);

/// The serialized fields of an object's class (bases first) as a JSON object text.
std::string FieldsToJsonText(const Object& object);
/// Applies a JSON object of fields to an object of a reflected class; throws ParseError.
void FieldsFromJsonText(Object& object, const std::string& text);

template <class T>
std::string ToJsonText(const T& value) { return ToJsonText(Describe<T>(), &value); }
/// The value read from `text` over a default-constructed T; throws ParseError.
template <class T>
T FromJsonText(const std::string& text) {
    T value{};
    FromJsonText(text, Describe<T>(), &value);
    return value;
}
/// False (and `out` unchanged) when the text does not parse into a T.
template <class T>
bool TryFromJsonText(const std::string& text, T& out) {
    try {
        out = FromJsonText<T>(text);
        return true;
    } catch (const Error&) {
        return false;
    }
}

}  // namespace Engine
