#pragma once
// Class names for log lines: the full dotted name (namespaces joined by ".") and the short name.

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Engine::TypeName {

/// "Oskerra.Quorrin.AppManagers.MGame" for Oskerra::Quorrin::AppManagers::MGame.
std::string Full(const std::type_info& type);
/// The text after the last "." of the full name (template arguments included as written).
std::string Short(const std::type_info& type);
/// The short form of a dotted or "::" name: everything up to and including the last "." removed.
std::string ShortOf(const std::string& fullName);

template <class T>
std::string Full() { return Full(typeid(T)); }
template <class T>
std::string Short() { return Short(typeid(T)); }
/// Run-time class of a polymorphic object.
template <class T>
std::string FullOf(const T& object) { return Full(typeid(object)); }
template <class T>
std::string ShortOf(const T& object) { return Short(typeid(object)); }

}  // namespace Engine::TypeName

namespace Engine {

/// The first element of [first, last) whose `typeOf(element)` is `type`, or last. Matched by
/// address first: a class has one type_info in practice, and type_info's == compares the names as
/// strings for every pair that differs. Names decide only when no address matches. Without it a
/// 2,000-bot bench run executes 2 % more instructions.
template <class It, class TypeOf>
It FindOfType(It first, It last, const std::type_info& type, const TypeOf& typeOf) {
    for (It it = first; it != last; ++it)
        if (&typeOf(*it) == &type) return it;
    for (It it = first; it != last; ++it)
        if (typeOf(*it) == type) return it;
    return last;
}

}  // namespace Engine
