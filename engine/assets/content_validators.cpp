/*
 * Keeps the checks in one process-wide multimap from class to check and finds those of an object
 * through its reflected class chain. Run and Applies share that chain, so Applies is true exactly
 * when Run has a check to call.
 */
#include "engine/assets/content_validators.h"

#include <map>

#include "engine/core/reflection.h"

namespace Engine {
namespace {

struct Entry {
    std::uintptr_t key;
    ContentValidators::Check check;
};

std::multimap<std::type_index, Entry>& Checks() {
    // Built on first use, so registration works even during static initialisation.
    static std::multimap<std::type_index, Entry> checks;
    return checks;
}

// The object's class chain, bases first; only the exact class when it is not reflected.
std::vector<std::type_index> Chain(const Object& object) {
    std::vector<std::type_index> out;
    const ClassInfo* cls = ClassRegistry::Of(object);
    if (!cls) return {std::type_index(typeid(object))};
    // The walk goes from derived to base; inserting at the front reverses it.
    for (const ClassInfo* c = cls; c; c = c->Base()) out.insert(out.begin(), c->type);
    return out;
}

}  // namespace

void ContentValidators::Register(std::type_index type, std::uintptr_t key, Check check) {
    auto [begin, end] = Checks().equal_range(type);
    for (auto it = begin; it != end; ++it)
        if (it->second.key == key) return;
    Checks().emplace(type, Entry{key, std::move(check)});
}

void ContentValidators::Run(Object& object, ValidationContext& context) {
    for (std::type_index t : Chain(object)) {
        auto [begin, end] = Checks().equal_range(t);
        // Checks of one class run in the order they were registered, which multimap keeps for
        // equal keys.
        for (auto it = begin; it != end; ++it) it->second.check(object, context);
    }
}

bool ContentValidators::Applies(const Object& object) {
    for (std::type_index t : Chain(object))
        if (Checks().count(t)) return true;
    return false;
}

}  // namespace Engine
