/*
 * Turns a std::type_info into a readable class name: the mangled name is demangled through the C++
 * ABI, its "::" become dots, and the result is kept per type behind a mutex. The short name is cut
 * from that cached full name.
 */
#include "engine/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Engine::TypeName {
namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. On failure
    // it returns null and the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

std::string Dotted(std::string name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}

}  // namespace

std::string Full(const std::type_info& type) {
    // Names are asked for in log lines, often per frame: demangle each type once.
    static std::mutex mutex;
    static std::unordered_map<std::type_index, std::string> cache;
    std::lock_guard lock(mutex);
    auto it = cache.find(type);
    if (it == cache.end()) it = cache.emplace(type, Dotted(Demangle(type.name()))).first;
    return it->second;
}

std::string ShortOf(const std::string& fullName) {
    std::string name = Dotted(fullName);
    // The last "." outside template arguments ends the namespace part.
    int depth = 0;
    std::size_t cut = std::string::npos;
    // For "A.B<C.D>" the dot at index 1 sets the cut, the one inside "<>" is skipped at depth 1,
    // and "B<C.D>" remains.
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        else if (name[i] == '>') --depth;
        else if (name[i] == '.' && depth == 0) cut = i;
    }
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

std::string Short(const std::type_info& type) { return ShortOf(Full(type)); }

}  // namespace Engine::TypeName
