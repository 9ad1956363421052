/*
 * Converts between JSON and reflected values by switching on the kind in a TypeDesc and recursing
 * into elements, map values, record fields and wrapped values. Reading is strict: a JSON type that
 * does not fit, an unknown key or an out-of-range number ends in Fail(), with a pointer that grows
 * by one token at each level, such as /items/2/size. Writing walks the same kinds and picks forms
 * the reader accepts for numbers, colours and rotations. References go through the caller's
 * callbacks, so this code knows nothing of assets or scene trees.
 */
#include "engine/assets/internal/json_codec.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/assets/content_error.h"

namespace Engine::AssetsDetail {
namespace {

// Worded to complete "expected ..., got ...", with JsonTypeName() giving the other half.
const char* KindName(const TypeDesc& t) {
    switch (t.kind) {
        case ValueKind::Bool: return "a boolean";
        case ValueKind::Int: return "an integer";
        case ValueKind::Float: return "a number";
        case ValueKind::String: return "a string";
        case ValueKind::Enum: return "a member name or number";
        case ValueKind::Vec2: return "an array of 2 numbers";
        case ValueKind::Vec3: return "an array of 3 numbers";
        case ValueKind::Vec4: return "an array of 4 numbers";
        case ValueKind::Color: return "a colour (\"#RRGGBBAA\" or [r, g, b, a])";
        case ValueKind::Quat: return "a rotation ([x, y, z] in degrees or [x, y, z, w])";
        case ValueKind::List: return "an array";
        case ValueKind::Map: return "an object";
        case ValueKind::Record: return "an object";
        case ValueKind::Wrapper: return "a value";
        case ValueKind::Ref: return "a reference (\"asset:<path>\", \"#<path>\" or null)";
    }
    return "a value";
}

// Registered names ("Tests.Kind") rather than C++ ones in messages.
std::string NameOf(const TypeDesc& t) {
    if (t.kind == ValueKind::Enum && t.enumDesc && t.enumDesc->registered) return t.enumDesc->fullName;
    if (t.kind == ValueKind::Record) {
        const RecordInfo& r = RecordInfoFor(t.cpp);
        if (r.registered) return r.fullName;
    }
    return t.name;
}

// Member names joined as "A, B", so that a message about a wrong name can show the choices.
std::string MemberList(const EnumDesc& e) {
    std::string out;
    for (const auto& m : e.members) out += (out.empty() ? "" : ", ") + m.first;
    return out;
}

std::string FieldList(const std::vector<const FieldInfo*>& fields) {
    std::string out;
    for (const FieldInfo* f : fields) out += (out.empty() ? "" : ", ") + f->name;
    return out.empty() ? "none" : out;
}

// Colours written as hexadecimal only when that text reads back to exactly the same value.
bool HexExact(float c) {
    // The channel must be a whole number of 255ths and give the same float when divided again. 1.0
    // scales to 255 and passes; 0.5 scales to 127.5 and fails.
    float scaled = c * 255.0f;
    return c >= 0 && c <= 1 && std::round(scaled) == scaled && std::round(scaled) / 255.0f == c;
}

// The float as the double with the shortest text that reads back to the same float (0.1f -> 0.1).
Json ShortestFloat(float f) {
    // Tries 1 to 9 significant digits and stops at the first text that parses back to f. For 0.25f
    // one digit does not read back as 0.25 and two digits give "0.25". Nine digits are enough for
    // any finite float, so the loop needs no fallback.
    char buf[32] = "0";
    for (int p = 1; p <= 9; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    // Parsed as a double, because widening the float directly would make 0.1f print as
    // 0.10000000149011612.
    return std::strtod(buf, nullptr);
}

Json Floats(std::initializer_list<float> values) {
    Json out = Json::array();
    for (float v : values) out.push_back(ShortestFloat(v));
    return out;
}

}  // namespace

std::string PointerToken(const std::string& key) {
    std::string out;
    // Each character is escaped once in a single pass, so the ~ of an added escape is never
    // escaped again: "~/" becomes "~0~1".
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::null: return "null";
        case Json::value_t::number_float: return "a fractional number";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        default: return "an unsupported value";
    }
}

// Prefers the registered class name; when the target is not in the registry, it falls back to the
// descriptor's own name without its "reference to " prefix.
std::string RefTargetName(const TypeDesc& ref) {
    if (const ClassInfo* cls = ClassRegistry::Find(ref.refTarget)) return cls->fullName;
    const std::string prefix = "reference to ";
    return ref.name.rfind(prefix, 0) == 0 ? ref.name.substr(prefix.size()) : ref.name;
}

// The result points into the given vector, so it is valid only while that vector lives and does
// not reallocate.
std::vector<const FieldInfo*> FieldPointers(const std::vector<FieldInfo>& fields) {
    std::vector<const FieldInfo*> out;
    for (const auto& f : fields) out.push_back(&f);
    return out;
}

void JsonReader::Fail(const std::string& pointer, const std::string& detail) const { throw ContentError(_file, pointer, detail); }

// Driven by the keys of the JSON rather than by the field list, which is why absent fields stay
// untouched. Fields are written as they are met, so when a later key fails the earlier ones have
// already changed; a caller that needs all or nothing must read into a temporary.
void JsonReader::ReadFields(const Json& j, const std::vector<const FieldInfo*>& fields, void* owner, const std::string& pointer,
                            const std::string& className) const {
    if (!j.is_object()) Fail(pointer, "expected an object of fields, got " + JsonTypeName(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* field = nullptr;
        for (const FieldInfo* f : fields)
            if (f->name == it.key()) { field = f; break; }
        const std::string at = pointer + "/" + PointerToken(it.key());
        if (!field) Fail(at, "unknown field \"" + it.key() + "\" of " + className + " (fields: " + FieldList(fields) + ")");
        ReadValue(it.value(), *field->type, field->access(owner), at);
    }
}

void JsonReader::ReadValue(const Json& j, const TypeDesc& t, void* dst, const std::string& at) const {
    // Does not return, since Fail() throws; the code after each call relies on the check having
    // passed.
    auto wrong = [&] { Fail(at, std::string("expected ") + KindName(t) + ", got " + JsonTypeName(j)); };
    // Reads an array of minN to maxN numbers. An element that fails is named by its own index, as
    // in /position/1, while a wrong length is reported for the whole array.
    auto floats = [&](std::size_t minN, std::size_t maxN) {
        if (!j.is_array() || j.size() < minN || j.size() > maxN) wrong();
        std::vector<float> v;
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) Fail(at + "/" + std::to_string(i), "expected a number, got " + JsonTypeName(j[i]));
            const double d = j[i].get<double>();
            // Compared as a double before narrowing: 1e39 is a valid double but too large for a
            // float.
            if (std::fabs(d) > FLT_MAX) Fail(at + "/" + std::to_string(i), "number out of range");
            v.push_back(static_cast<float>(d));
        }
        return v;
    };
    switch (t.kind) {
        case ValueKind::Bool:
            if (!j.is_boolean()) wrong();
            t.setInt(dst, j.get<bool>() ? 1 : 0);
            return;
        case ValueKind::Int: {
            if (!j.is_number_integer()) wrong();
            // nlohmann-json keeps non-negative integers as unsigned, so a value above INT64_MAX
            // must be caught before get<std::int64_t>() turns it into another number.
            if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(INT64_MAX)) Fail(at, "integer out of range");
            std::int64_t v = j.get<std::int64_t>();
            t.setInt(dst, v);
            // The field may be narrower than 64 bits, so the value is read back after storing: if
            // 300 goes into an 8-bit field, what comes back differs and the read fails. By then
            // the field has already been overwritten.
            if (t.getInt(dst) != v) Fail(at, "integer " + std::to_string(v) + " out of range");
            return;
        }
        case ValueKind::Float:
            if (!j.is_number()) wrong();
            // Only float fields need the limit; a wider floating-point field takes the double as
            // it is. Whole numbers are accepted too, since is_number() covers both.
            if (t.cpp == typeid(float) && std::fabs(j.get<double>()) > FLT_MAX) Fail(at, "number out of range");
            t.setFloat(dst, j.get<double>());
            return;
        case ValueKind::String:
            if (!j.is_string()) wrong();
            *static_cast<std::string*>(dst) = j.get<std::string>();
            return;
        case ValueKind::Enum: {
            const EnumDesc* e = t.enumDesc;
            std::int64_t v = 0;
            if (j.is_string()) {
                if (!e || !e->ValueOf(j.get<std::string>(), v))
                    Fail(at, "\"" + j.get<std::string>() + "\" is not a member of " + NameOf(t) + " (members: " + (e ? MemberList(*e) : "") + ")");
            } else if (j.is_number_integer()) {
                v = j.get<std::int64_t>();
                // A number must match a known member, but an enum without a member list takes any
                // integer, as there is nothing to check it against.
                if (e && !e->members.empty() && !e->NameOf(v)) Fail(at, std::to_string(v) + " is not a value of " + NameOf(t) + " (members: " + MemberList(*e) + ")");
            } else {
                wrong();
            }
            t.setInt(dst, v);
            return;
        }
        case ValueKind::Vec2: { auto v = floats(2, 2); *static_cast<Vec2*>(dst) = {v[0], v[1]}; return; }
        case ValueKind::Vec3: { auto v = floats(3, 3); *static_cast<Vec3*>(dst) = {v[0], v[1], v[2]}; return; }
        case ValueKind::Vec4: { auto v = floats(4, 4); *static_cast<Vec4*>(dst) = {v[0], v[1], v[2], v[3]}; return; }
        case ValueKind::Color: {
            Color c;
            if (j.is_string()) {
                if (!Color::TryParseHtml(j.get<std::string>(), c)) Fail(at, "\"" + j.get<std::string>() + "\" is not a colour (\"#RRGGBBAA\")");
            } else {
                auto v = floats(3, 4);
                // Three numbers leave alpha at 1, so [1, 0, 0] is opaque red.
                c = {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
            }
            *static_cast<Color*>(dst) = c;
            return;
        }
        case ValueKind::Quat: {
            // The length decides the meaning: three numbers are Euler angles, four are the
            // quaternion's components, normalized because authored values are rarely of exact unit
            // length.
            auto v = floats(3, 4);
            *static_cast<Quat*>(dst) = v.size() == 3 ? Quat::Euler(v[0], v[1], v[2]) : Quat{v[0], v[1], v[2], v[3]}.Normalized();
            return;
        }
        case ValueKind::List: {
            if (!j.is_array()) wrong();
            // Sized before the loop so that each element is read in place through t.at(); an empty
            // array empties the list.
            t.resize(dst, j.size());
            for (std::size_t i = 0; i < j.size(); ++i) ReadValue(j[i], *t.element, t.at(dst, i), at + "/" + std::to_string(i));
            return;
        }
        case ValueKind::Map: {
            if (!j.is_object()) wrong();
            // Cleared first, so the JSON replaces the whole map; entries it does not mention are
            // gone, unlike absent fields of a record.
            t.clear(dst);
            const TypeDesc& k = *t.key;
            // One scratch key serves all entries and is overwritten for each. It is a raw
            // allocation, so both the normal path and the catch block must release it.
            void* key = k.newValue();
            try {
                for (auto it = j.begin(); it != j.end(); ++it) {
                    const std::string kat = at + "/" + PointerToken(it.key());
                    if (k.kind == ValueKind::String) {
                        *static_cast<std::string*>(key) = it.key();
                    } else if (k.kind == ValueKind::Enum) {
                        std::int64_t v = 0;
                        if (!k.enumDesc || !k.enumDesc->ValueOf(it.key(), v))
                            Fail(kat, "\"" + it.key() + "\" is not a member of " + NameOf(k) + " (members: " + (k.enumDesc ? MemberList(*k.enumDesc) : "") + ")");
                        k.setInt(key, v);
                    } else if (k.kind == ValueKind::Int) {
                        std::size_t used = 0;
                        long long v = 0;
                        // std::stoll throws when there are no digits or the number overflows, and
                        // used = 0 marks that. It also stops quietly at the first other character:
                        // "12x" gives used = 2 against a size of 3 and is refused.
                        try { v = std::stoll(it.key(), &used); } catch (const std::exception&) { used = 0; }
                        if (used == 0 || used != it.key().size()) Fail(kat, "\"" + it.key() + "\" is not an integer key");
                        k.setInt(key, v);
                    } else {
                        Fail(at, "maps keyed by " + k.name + " cannot be written in content");
                    }
                    // insert() supplies the place for the value, which is then read directly into
                    // the map.
                    ReadValue(it.value(), *t.element, t.insert(dst, key), kat);
                }
            } catch (...) {
                k.deleteValue(key);
                throw;
            }
            k.deleteValue(key);
            return;
        }
        case ValueKind::Record: {
            if (!t.fields) Fail(at, NameOf(t) + " is not a registered record");
            auto fields = FieldPointers(*t.fields);
            if (j.is_array()) {  // positional form, e.g. an integer pair as [x, y]
                // Positions carry no names, so the count must match exactly: with fields x and y,
                // [3, 4] sets x = 3 and y = 4, while [3] is an error.
                if (j.size() != fields.size()) Fail(at, "expected " + std::to_string(fields.size()) + " values (" + FieldList(fields) + "), got " + std::to_string(j.size()));
                for (std::size_t i = 0; i < fields.size(); ++i) ReadValue(j[i], *fields[i]->type, fields[i]->access(dst), at + "/" + std::to_string(i));
                return;
            }
            if (!j.is_object()) wrong();
            ReadFields(j, fields, dst, at, NameOf(t));
            return;
        }
        case ValueKind::Wrapper: {
            // The wrapped value is edited in a scratch copy. Loading the current value first lets
            // a partial record keep its absent fields, and storing only after ReadValue() succeeds
            // leaves dst as it was when reading throws.
            void* scratch = t.element->newValue();
            try {
                t.load(dst, scratch);
                ReadValue(j, *t.element, scratch, at);
                t.store(dst, scratch);
            } catch (...) {
                t.element->deleteValue(scratch);
                throw;
            }
            t.element->deleteValue(scratch);
            return;
        }
        case ValueKind::Ref: {
            // null clears the reference without asking the resolver, so it works even for a reader
            // that has none.
            if (j.is_null()) { t.setRef(dst, nullptr); return; }
            if (!j.is_string()) wrong();
            if (!_resolve) Fail(at, "references cannot be resolved here");
            Object* o = _resolve(j.get<std::string>(), t, at);
            // setRef() refuses an object of the wrong type, which is reported here with the
            // expected class.
            if (!t.setRef(dst, o)) Fail(at, "\"" + j.get<std::string>() + "\" is not a " + RefTargetName(t));
            return;
        }
    }
    // Reached only when the kind matches no case above, since each case returns or throws.
    wrong();
}

Json WriteFields(const std::vector<const FieldInfo*>& fields, const void* owner, const RefName& name) {
    Json out = Json::object();
    // access() takes a mutable pointer, hence the cast; the owner is only read. The ordered JSON
    // type keeps the members in the order of the field list.
    for (const FieldInfo* f : fields) out[f->name] = WriteValue(*f->type, f->access(const_cast<void*>(owner)), name);
    return out;
}

Json WriteValue(const TypeDesc& t, const void* src, const RefName& name) {
    switch (t.kind) {
        case ValueKind::Bool: return t.getInt(src) != 0;
        case ValueKind::Int: return t.getInt(src);
        case ValueKind::Float: {
            double d = t.getFloat(src);
            // A float field's value printed as the shortest text that reads back to the same float.
            return t.cpp == typeid(float) ? ShortestFloat(static_cast<float>(d)) : Json(d);
        }
        case ValueKind::String: return *static_cast<const std::string*>(src);
        case ValueKind::Enum: {
            std::int64_t v = t.getInt(src);
            const std::string* n = t.enumDesc ? t.enumDesc->NameOf(v) : nullptr;
            // A value without a member name is written as its number rather than lost.
            return n ? Json(*n) : Json(v);
        }
        case ValueKind::Vec2: { auto& v = *static_cast<const Vec2*>(src); return Floats({v.x, v.y}); }
        case ValueKind::Vec3: { auto& v = *static_cast<const Vec3*>(src); return Floats({v.x, v.y, v.z}); }
        case ValueKind::Vec4: { auto& v = *static_cast<const Vec4*>(src); return Floats({v.x, v.y, v.z, v.w}); }
        case ValueKind::Color: {
            auto& c = *static_cast<const Color*>(src);
            // All four channels must be exact, or the whole colour becomes an array: (1, 0.5, 0,
            // 1) is written as numbers because 0.5 has no exact two-digit form.
            if (HexExact(c.r) && HexExact(c.g) && HexExact(c.b) && HexExact(c.a)) return c.ToHex();
            return Floats({c.r, c.g, c.b, c.a});
        }
        // Written as four components, not degrees, which avoids a conversion to angles and back.
        case ValueKind::Quat: { auto& q = *static_cast<const Quat*>(src); return Floats({q.x, q.y, q.z, q.w}); }
        case ValueKind::List: {
            Json out = Json::array();
            std::size_t n = t.size(src);
            for (std::size_t i = 0; i < n; ++i) out.push_back(WriteValue(*t.element, t.at(const_cast<void*>(src), i), name));
            return out;
        }
        case ValueKind::Map: {
            Json out = Json::object();
            // JSON keys are strings, so an integer key 12 is written as "12", which the reader
            // parses back with std::stoll.
            for (auto& [k, v] : t.entries(const_cast<void*>(src))) {
                std::string key;
                if (t.key->kind == ValueKind::String) key = *static_cast<const std::string*>(k);
                else if (t.key->kind == ValueKind::Enum) {
                    const std::string* n = t.key->enumDesc ? t.key->enumDesc->NameOf(t.key->getInt(k)) : nullptr;
                    key = n ? *n : std::to_string(t.key->getInt(k));
                } else key = std::to_string(t.key->getInt(k));
                out[key] = WriteValue(*t.element, v, name);
            }
            return out;
        }
        case ValueKind::Record: return t.fields ? WriteFields(FieldPointers(*t.fields), src, name) : Json::object();
        case ValueKind::Wrapper: {
            void* scratch = t.element->newValue();
            t.load(src, scratch);
            Json out = WriteValue(*t.element, scratch, name);
            t.element->deleteValue(scratch);
            return out;
        }
        case ValueKind::Ref: {
            const Object* o = t.getRef(src);
            // A null reference, or a writer given no name callback, yields JSON null.
            return o && name ? name(o) : Json();
        }
    }
    return Json();
}

}  // namespace Engine::AssetsDetail
