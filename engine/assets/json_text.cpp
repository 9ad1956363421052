/*
 * Joins the JSON codec to free-standing text by supplying its reference callbacks and its error
 * form. Reading parses the text first, then runs a JsonReader inside Translate(), so callers get a
 * ParseError for bad syntax and bad content alike. References go through the current Runtime's
 * AssetDatabase, looked up again at each use.
 */
#include "engine/assets/json_text.h"

#include "engine/assets/asset_database.h"
#include "engine/assets/internal/json_codec.h"
#include "engine/core/main_loop.h"

namespace Engine {
namespace {

using AssetsDetail::Json;

AssetDatabase* CurrentDatabase() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? &rt->Service<AssetDatabase>() : nullptr;
}

// Without a current runtime, or for an object that has no asset path, the reference is written as
// null.
AssetsDetail::RefName AssetNames() {
    return [](const Object* o) -> Json {
        AssetDatabase* db = CurrentDatabase();
        const std::string path = db ? db->PathOf(o) : std::string();
        return path.empty() ? Json() : Json("asset:" + path);
    };
}

// Only asset references can be named in free-standing text; "#paths" have no tree to look in.
AssetsDetail::RefResolve AssetRefs(const AssetsDetail::JsonReader& reader) {
    return [&reader](const std::string& text, const TypeDesc& type, const std::string& at) -> Object* {
        AssetDatabase* db = CurrentDatabase();
        if (!db || text.rfind("asset:", 0) != 0) reader.Fail(at, "\"" + text + "\" is not an asset reference");
        // substr(6) drops "asset:", so "asset:ui/icon" loads "ui/icon"; Pick() then chooses by
        // what the field accepts.
        Object* o = AssetDatabase::Pick(db->Load(text.substr(6)), type.accepts);
        if (!o) reader.Fail(at, "asset \"" + text.substr(6) + "\" holds no " + AssetsDetail::RefTargetName(type));
        return o;
    };
}

Json Parse(const std::string& text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw ParseError(std::string("malformed JSON: ") + e.what());
    }
}

template <class F>
void Translate(F&& read) {
    try {
        read();
    } catch (const ContentError& e) {
        // Drops the placeholder file name "json" and keeps the pointer, as in "/size: expected a
        // number, got null". At the root the pointer is empty and the detail stands alone.
        throw ParseError((e.Pointer().empty() ? "" : e.Pointer() + ": ") + e.Detail());
    }
}

}  // namespace

std::string ToJsonText(const TypeDesc& type, const void* value) { return AssetsDetail::WriteValue(type, value, AssetNames()).dump(); }

void FromJsonText(const std::string& text, const TypeDesc& type, void* value) {
    // Parsed before anything is written, so malformed text leaves the value unchanged.
    Json j = Parse(text);
    // Built in two steps because the resolver needs a reader to fail through. It holds a reference
    // to this very variable, which assignment keeps valid, so the reader must not be copied out of
    // this function.
    AssetsDetail::JsonReader reader("json", nullptr);
    reader = AssetsDetail::JsonReader("json", AssetRefs(reader));
    Translate([&] { reader.ReadValue(j, type, value, ""); });
}

std::string FieldsToJsonText(const Object& object) {
    const ClassInfo* cls = ClassRegistry::Of(object);
    if (!cls) throw InvalidOperationError("The class " + TypeName::FullOf(object) + " is not reflected.");
    return AssetsDetail::WriteFields(cls->AllFields(), static_cast<const Object*>(&object), AssetNames()).dump();
}

void FieldsFromJsonText(Object& object, const std::string& text) {
    const ClassInfo* cls = ClassRegistry::Of(object);
    if (!cls) throw InvalidOperationError("The class " + TypeName::FullOf(object) + " is not reflected.");
    Json j = Parse(text);
    AssetsDetail::JsonReader reader("json", nullptr);
    reader = AssetsDetail::JsonReader("json", AssetRefs(reader));
    // Field access expects the owner as an Object*, and the cast fixes that type before it becomes
    // a void*.
    Translate([&] { reader.ReadFields(j, cls->AllFields(), static_cast<Object*>(&object), "", cls->fullName); });
}

}  // namespace Engine
