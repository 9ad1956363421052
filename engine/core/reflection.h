#pragma once
// Run-time descriptions of serialized fields. A class declares its fields once, next to the class;
// the description drives cloning (Instantiate), JSON loading, the content checker and enum names.
//
// Index:
//   1. Value descriptions (TypeDesc) and how C++ types map onto them (Describer<T>)
//   2. Enumerations (EnumDesc, ReflectEnum)
//   3. Records and classes (FieldInfo, ClassInfo, the ENGINE_REFLECT macros)
//
// Declaring a component:
//   class CWeapon : public EntityComponent<CWeapon> {
//       ENGINE_REFLECTED(CWeapon)
//       Handle<SceneObject> _bulletPrefab; float _baseFireRate = 0.5f; ...
//   };
//   // in the .cpp:
//   ENGINE_REFLECT(CWeapon, "Oskerra.Quorrin.Components.CWeapon") {
//       r.Base<EntityComponent<CWeapon>>().Field("_bulletPrefab", &CWeapon::_bulletPrefab) ...;
//   }
//   // in the module's registration function, called from the start-up path:
//   Engine::RegisterReflected<CWeapon, CBot, BotUnitType, EnemyBalanceItem>();
//
// Nothing registers itself: a type is known (by name to content, by its fields to loading and
// cloning) only once its module's registration function has listed it. Registering is idempotent.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflected.h"
#include "engine/core/type_name.h"

namespace Engine {

// ---------------------------------------------------------------- 1. Value descriptions

enum class ValueKind { Bool, Int, Float, String, Enum, Vec2, Vec3, Vec4, Color, Quat, List, Map, Record, Wrapper, Ref };

struct EnumDesc;
struct FieldInfo;
struct TypeDesc;

/// How one C++ value type is read, written and walked without knowing the type.
struct TypeDesc {
    ValueKind kind = ValueKind::Int;
    std::string name;  ///< for messages: "int", "list<float>", a record's full name
    std::type_index cpp = typeid(void);
    void (*copy)(void* dst, const void* src) = nullptr;

    // Bool, Int, Enum: the value as a 64-bit integer. Float: as a double.
    std::int64_t (*getInt)(const void*) = nullptr;
    void (*setInt)(void*, std::int64_t) = nullptr;
    double (*getFloat)(const void*) = nullptr;
    void (*setFloat)(void*, double) = nullptr;
    const EnumDesc* enumDesc = nullptr;  ///< Enum, and the key of a Map keyed by an enumeration

    // List: elements. Map: keys and values. Wrapper: the wrapped value (a ReactiveValue's initial value).
    const TypeDesc* element = nullptr;
    const TypeDesc* key = nullptr;
    std::size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;
    void* (*at)(void*, std::size_t) = nullptr;
    void (*clear)(void*) = nullptr;
    void* (*insert)(void* map, const void* key) = nullptr;  ///< value slot of key, created when absent
    std::vector<std::pair<const void*, void*>> (*entries)(void* map) = nullptr;
    void (*load)(const void* wrapper, void* valueOut) = nullptr;
    void (*store)(void* wrapper, const void* value) = nullptr;

    // Record: its fields (a stable vector owned by the registry; filled at registration).
    const std::vector<FieldInfo>* fields = nullptr;
    std::function<void*()> newValue;        ///< a default-constructed value (Wrapper load/store scratch)
    std::function<void(void*)> deleteValue;

    // Ref: a Handle<T>. `accepts` tells whether an object may be stored (is a T).
    std::type_index refTarget = typeid(void);
    Object* (*getRef)(const void*) = nullptr;
    bool (*setRef)(void*, Object*) = nullptr;
    bool (*accepts)(Object*) = nullptr;
    bool refIsAssigned(const void* p) const;

    /// True when values of this type hold references somewhere inside (cloning must remap them).
    bool ContainsRefs() const;
};

/// Maps a C++ type onto its TypeDesc. Modules add specialisations for their own wrappers
/// (the reactive module describes ReactiveValue<T>).
template <class T, class = void>
struct Describer;

/// Set to true for a class template that has its own Describer specialisation (a wrapper such as
/// ReactiveValue<T>), so that the plain-record description does not also match it.
template <class T>
struct HasOwnDescriber : std::false_type {};

template <class T>
const TypeDesc& Describe() {
    static const TypeDesc desc = Describer<T>::Make();
    return desc;
}

// ---------------------------------------------------------------- 2. Enumerations

struct EnumDesc {
    std::string fullName;
    std::vector<std::pair<std::string, std::int64_t>> members;  ///< in declaration order
    bool registered = false;
    const std::string* NameOf(std::int64_t value) const;
    bool ValueOf(const std::string& name, std::int64_t& out) const;
};

/// The stable description of an enumeration, empty until ReflectEnum registers it.
EnumDesc& EnumDescFor(std::type_index type);

template <class E>
const EnumDesc& EnumDescOf() { return EnumDescFor(typeid(E)); }

/// Declares the members of an enumeration, in declaration order.
template <class E>
bool ReflectEnum(std::initializer_list<std::pair<const char*, E>> members, std::string fullName = TypeName::Full<E>()) {
    EnumDesc& d = EnumDescFor(typeid(E));
    d.fullName = std::move(fullName);
    d.members.clear();
    for (auto& [n, v] : members) d.members.emplace_back(n, static_cast<std::int64_t>(v));
    d.registered = true;
    return true;
}

/// The member name of an enumeration value ("Big"), or its number when it has no name.
template <class E>
std::string EnumName(E value) {
    const std::string* n = EnumDescOf<E>().NameOf(static_cast<std::int64_t>(value));
    return n ? *n : std::to_string(static_cast<std::int64_t>(value));
}

/// Values of an enumeration in declaration order.
template <class E>
std::vector<E> EnumValues() {
    std::vector<E> out;
    for (auto& m : EnumDescOf<E>().members) out.push_back(static_cast<E>(m.second));
    return out;
}

// ---------------------------------------------------------------- 3. Records and classes

/// One serialized field. `access` takes the declaring record (for records) or the Object (for classes)
/// and returns the field's address.
struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void* owner)> access;
};

/// A reflected Object class: its name, its base, its own fields and how to create one.
struct ClassInfo {
    std::string fullName;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    std::vector<FieldInfo> fields;          ///< declared by this class only
    std::function<Object*()> create;        ///< empty for abstract classes
    /// For behaviour classes, which of the per-frame hooks the class overrides (FrameHook bits);
    /// all of them when that cannot be told.
    std::uint8_t frameHooks = 0xFF;
    bool registered = false;
    const ClassInfo* Base() const;          ///< resolved lazily (registration order is free)
    /// This class's fields after those of its bases.
    std::vector<const FieldInfo*> AllFields() const;
    bool IsSubclassOf(std::type_index other) const;
    std::string ShortName() const { return TypeName::ShortOf(fullName); }
};

class ClassRegistry {
public:
    static ClassInfo& Entry(std::type_index type);  ///< created empty on first use
    /// The registered class of a type, or nullptr.
    static const ClassInfo* Find(std::type_index type);
    /// By full dotted name, or by short name when that is unambiguous.
    static const ClassInfo* FindByName(const std::string& name);
    static std::vector<const ClassInfo*> All();
    /// The class of an object's run-time type, or nullptr when that type is not reflected.
    static const ClassInfo* Of(const Object& object) { return Find(typeid(object)); }
};

/// Registry of plain serializable records (structs that are not Objects).
struct RecordInfo {
    std::string fullName;
    std::vector<FieldInfo> fields;
    bool registered = false;
};
RecordInfo& RecordInfoFor(std::type_index type);

template <class C>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : _info(info) {}
    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, C>, "Base<B>() names a class C does not derive from");
        _info.baseType = typeid(B);
        return *this;
    }
    template <class F, class Owner>
    ClassBuilder& Field(const char* name, F Owner::*member) {
        static_assert(std::is_base_of_v<Owner, C>);
        _info.fields.push_back(FieldInfo{name, &Describe<F>(), [member](void* o) -> void* {
                                             return &(static_cast<C*>(static_cast<Object*>(o))->*member);
                                         }});
        return *this;
    }
    /// The class cannot be created from content (an abstract base).
    ClassBuilder& Abstract() {
        _info.create = nullptr;
        return *this;
    }

private:
    ClassInfo& _info;
};

template <class R>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : _info(info) {}
    template <class F>
    RecordBuilder& Field(const char* name, F R::*member) {
        _info.fields.push_back(FieldInfo{name, &Describe<F>(), [member](void* o) -> void* { return &(static_cast<R*>(o)->*member); }});
        return *this;
    }

private:
    RecordInfo& _info;
};

template <class C>
bool RegisterClass(std::string fullName, void (*reflect)(ClassBuilder<C>&)) {
    static_assert(std::is_base_of_v<Object, C>, "only Objects are reflected classes; use ENGINE_RECORD for plain records");
    ClassInfo& info = ClassRegistry::Entry(typeid(C));
    if (info.registered) return true;
    info.fullName = std::move(fullName);
    info.type = typeid(C);
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) info.create = [] { return static_cast<Object*>(new C()); };
    if constexpr (requires { EntryPointsOf<C>::FrameHooks(); }) info.frameHooks = EntryPointsOf<C>::FrameHooks();
    ClassBuilder<C> b(info);
    reflect(b);
    info.registered = true;
    return true;
}

template <class R>
bool RegisterRecord(std::string fullName, void (*reflect)(RecordBuilder<R>&)) {
    RecordInfo& info = RecordInfoFor(typeid(R));
    if (info.registered) return true;
    info.fullName = std::move(fullName);
    RecordBuilder<R> b(info);
    reflect(b);
    info.registered = true;
    return true;
}

namespace Detail {
template <class T>
void RegisterOne() {
    if constexpr (std::is_enum_v<T>) {
        ReflectEnumType(TypeTag<T>{});
    } else if constexpr (std::is_base_of_v<Object, T>) {
        RegisterClass<T>(T::ReflectedName(), &T::Reflect);
    } else {
        RegisterRecord<T>(T::ReflectedName(), &T::Reflect);
    }
}
}  // namespace Detail

/// Registers the listed types: classes (ENGINE_REFLECTED), records (ENGINE_REFLECTED_RECORD) and
/// enumerations (ENGINE_REFLECTED_ENUM). A type registered before is left as it is.
template <class... Types>
void RegisterReflected() {
    (Detail::RegisterOne<Types>(), ...);
}

// ---------------------------------------------------------------- Describer specialisations

namespace Detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T> struct IsHandle : std::false_type {};
template <class T> struct IsHandle<Handle<T>> : std::true_type {};

template <class T>
TypeDesc Base(ValueKind kind, std::string name) {
    TypeDesc d;
    d.kind = kind;
    d.name = std::move(name);
    d.cpp = typeid(T);
    d.copy = [](void* dst, const void* src) { *static_cast<T*>(dst) = *static_cast<const T*>(src); };
    d.newValue = [] { return static_cast<void*>(new T()); };
    d.deleteValue = [](void* p) { delete static_cast<T*>(p); };
    return d;
}
}  // namespace Detail

template <>
struct Describer<bool> {
    static TypeDesc Make() {
        auto d = Detail::Base<bool>(ValueKind::Bool, "bool");
        d.getInt = [](const void* p) -> std::int64_t { return *static_cast<const bool*>(p) ? 1 : 0; };
        d.setInt = [](void* p, std::int64_t v) { *static_cast<bool*>(p) = v != 0; };
        return d;
    }
};

template <class T>
struct Describer<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static TypeDesc Make() {
        auto d = Detail::Base<T>(ValueKind::Int, "int");
        d.getInt = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const T*>(p)); };
        d.setInt = [](void* p, std::int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
        return d;
    }
};

template <class T>
struct Describer<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static TypeDesc Make() {
        auto d = Detail::Base<T>(ValueKind::Float, "float");
        d.getFloat = [](const void* p) { return static_cast<double>(*static_cast<const T*>(p)); };
        d.setFloat = [](void* p, double v) { *static_cast<T*>(p) = static_cast<T>(v); };
        return d;
    }
};

template <class T>
struct Describer<T, std::enable_if_t<std::is_enum_v<T>>> {
    static TypeDesc Make() {
        auto d = Detail::Base<T>(ValueKind::Enum, TypeName::Full<T>());
        d.getInt = [](const void* p) { return static_cast<std::int64_t>(*static_cast<const T*>(p)); };
        d.setInt = [](void* p, std::int64_t v) { *static_cast<T*>(p) = static_cast<T>(v); };
        d.enumDesc = &EnumDescFor(typeid(T));
        return d;
    }
};

template <> struct Describer<std::string> { static TypeDesc Make() { return Detail::Base<std::string>(ValueKind::String, "string"); } };
template <> struct Describer<Vec2> { static TypeDesc Make() { return Detail::Base<Vec2>(ValueKind::Vec2, "vector2"); } };
template <> struct Describer<Vec3> { static TypeDesc Make() { return Detail::Base<Vec3>(ValueKind::Vec3, "vector3"); } };
template <> struct Describer<Vec4> { static TypeDesc Make() { return Detail::Base<Vec4>(ValueKind::Vec4, "vector4"); } };
template <> struct Describer<Color> { static TypeDesc Make() { return Detail::Base<Color>(ValueKind::Color, "colour"); } };
template <> struct Describer<Quat> { static TypeDesc Make() { return Detail::Base<Quat>(ValueKind::Quat, "rotation"); } };

template <class T>
struct Describer<T, std::enable_if_t<Detail::IsVector<T>::value>> {
    using E = typename T::value_type;
    static TypeDesc Make() {
        const TypeDesc& e = Describe<E>();
        auto d = Detail::Base<T>(ValueKind::List, "list<" + e.name + ">");
        d.element = &e;
        d.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        d.resize = [](void* p, std::size_t n) { static_cast<T*>(p)->resize(n); };
        d.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        d.clear = [](void* p) { static_cast<T*>(p)->clear(); };
        return d;
    }
};

template <class T>
struct Describer<T, std::enable_if_t<Detail::IsMap<T>::value>> {
    using K = typename T::key_type;
    using V = typename T::mapped_type;
    static TypeDesc Make() {
        const TypeDesc& k = Describe<K>();
        const TypeDesc& v = Describe<V>();
        auto d = Detail::Base<T>(ValueKind::Map, "map<" + k.name + ", " + v.name + ">");
        d.key = &k;
        d.element = &v;
        d.enumDesc = k.enumDesc;
        d.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        d.clear = [](void* p) { static_cast<T*>(p)->clear(); };
        d.insert = [](void* p, const void* key) -> void* { return &(*static_cast<T*>(p))[*static_cast<const K*>(key)]; };
        d.entries = [](void* p) {
            std::vector<std::pair<const void*, void*>> out;
            for (auto& [key, value] : *static_cast<T*>(p)) out.emplace_back(&key, &value);
            return out;
        };
        return d;
    }
};

template <class T>
struct Describer<Handle<T>> {
    static TypeDesc Make() {
        auto d = Detail::Base<Handle<T>>(ValueKind::Ref, "reference to " + TypeName::Full<T>());
        d.refTarget = typeid(T);
        d.getRef = [](const void* p) -> Object* { return static_cast<const Handle<T>*>(p)->Get(); };
        d.setRef = [](void* p, Object* o) {
            if (!o) { *static_cast<Handle<T>*>(p) = nullptr; return true; }
            T* t = dynamic_cast<T*>(o);
            if (!t) return false;
            *static_cast<Handle<T>*>(p) = t;
            return true;
        };
        d.accepts = [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
        return d;
    }
};

/// Any other class type is a plain record declared with ENGINE_RECORD.
template <class T>
struct Describer<T, std::enable_if_t<std::is_class_v<T> && !Detail::IsVector<T>::value && !Detail::IsMap<T>::value &&
                                     !Detail::IsHandle<T>::value && !std::is_base_of_v<Object, T> &&
                                     !HasOwnDescriber<T>::value>> {
    static TypeDesc Make() {
        RecordInfo& info = RecordInfoFor(typeid(T));
        auto d = Detail::Base<T>(ValueKind::Record, TypeName::Full<T>());
        d.fields = &info.fields;
        return d;
    }
};

}  // namespace Engine

/// In the class's .cpp: the class's full dotted name and its fields (registered by its module's
/// RegisterReflected list).
#define ENGINE_REFLECT(Class, FullName)                          \
    const char* Class::ReflectedName() { return FullName; }     \
    void Class::Reflect(::Engine::ClassBuilder<Class>& r)

/// In the record's .cpp: its full dotted name and its fields.
#define ENGINE_RECORD(Record, FullName)                          \
    const char* Record::ReflectedName() { return FullName; }    \
    void Record::Reflect(::Engine::RecordBuilder<Record>& r)

/// In the enumeration's .cpp, in the same namespace: the body calls ReflectEnum with its members.
#define ENGINE_ENUM(Enum) void ReflectEnumType(::Engine::TypeTag<Enum>)
