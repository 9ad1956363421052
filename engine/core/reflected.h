#pragma once
// The declarations a reflected type carries in its header, without the weight of reflection.h:
// classes (ENGINE_REFLECTED), plain records (ENGINE_REFLECTED_RECORD) and enumerations
// (ENGINE_REFLECTED_ENUM). Their .cpp files define them with ENGINE_REFLECT, ENGINE_RECORD and
// ENGINE_ENUM (reflection.h); the module's registration function lists them.

namespace Engine {

template <class C>
class ClassBuilder;
template <class R>
class RecordBuilder;
template <class T>
struct EntryPointsOf;  // component.h

/// The argument of an enumeration's registration function, `ReflectEnumType(TypeTag<E>)`, found
/// through argument-dependent lookup in the enumeration's namespace.
template <class T>
struct TypeTag {};

}  // namespace Engine

/// Inside a class: gives the reflection function access to the class's private fields, and lets
/// EntryPointsOf see the lifecycle entry points the class declares as protected or private.
#define ENGINE_REFLECTED(Class)                            \
  public:                                                  \
    static void Reflect(::Engine::ClassBuilder<Class>& r); \
    static const char* ReflectedName();                    \
    friend struct ::Engine::EntryPointsOf<Class>;          \
                                                           \
  private:

/// Inside a plain record (a struct of serialized fields, all public): declares its reflection.
#define ENGINE_REFLECTED_RECORD(Record)                      \
    static void Reflect(::Engine::RecordBuilder<Record>& r); \
    static const char* ReflectedName();

/// After an enumeration, in its namespace: declares its registration function.
#define ENGINE_REFLECTED_ENUM(Enum) void ReflectEnumType(::Engine::TypeTag<Enum>);
/// The same for an enumeration declared inside a class, written inside that class.
#define ENGINE_REFLECTED_NESTED_ENUM(Enum) friend void ReflectEnumType(::Engine::TypeTag<Enum>);
