/*
 * Keeps one table each for class, record and enumeration descriptions, keyed by C++ type.
 * Registration fills entries through the creating accessors, while class lookups return only
 * entries marked registered. Base links are stored as types and looked up on each walk, so a
 * derived class can be registered before its base.
 */
#include "engine/core/reflection.h"

#include <memory>

namespace Engine {
namespace {

template <class T>
std::unordered_map<std::type_index, std::unique_ptr<T>>& Map() {
    static std::unordered_map<std::type_index, std::unique_ptr<T>> map;
    return map;
}

// Creates the entry on first request, so a type can be referred to before it is registered. The
// unique_ptr keeps its address fixed when the table rehashes, which matters because TypeDesc
// stores pointers to enumeration descriptions and record field lists.
template <class T>
T& EntryOf(std::type_index type) {
    auto& m = Map<T>();
    auto it = m.find(type);
    if (it == m.end()) it = m.emplace(type, std::make_unique<T>()).first;
    return *it->second;
}

bool ContainsRefsImpl(const TypeDesc* d, int depth) {
    // The depth limit ends the recursion for a record that contains a list of itself.
    if (!d || depth > 16) return false;
    switch (d->kind) {
        case ValueKind::Ref: return true;
        case ValueKind::List:
        case ValueKind::Wrapper: return ContainsRefsImpl(d->element, depth + 1);
        case ValueKind::Map: return ContainsRefsImpl(d->key, depth + 1) || ContainsRefsImpl(d->element, depth + 1);
        case ValueKind::Record:
            if (d->fields)
                for (const auto& f : *d->fields)
                    if (ContainsRefsImpl(f.type, depth + 1)) return true;
            return false;
        default: return false;
    }
}

}  // namespace

bool TypeDesc::refIsAssigned(const void* p) const { return getRef && getRef(p) != nullptr; }
bool TypeDesc::ContainsRefs() const { return ContainsRefsImpl(this, 0); }

// When two members share a value, the first declared wins.
const std::string* EnumDesc::NameOf(std::int64_t value) const {
    for (const auto& m : members)
        if (m.second == value) return &m.first;
    return nullptr;
}

// Leaves out untouched when the name is unknown.
bool EnumDesc::ValueOf(const std::string& name, std::int64_t& out) const {
    for (const auto& m : members)
        if (m.first == name) { out = m.second; return true; }
    return false;
}

EnumDesc& EnumDescFor(std::type_index type) { return EntryOf<EnumDesc>(type); }
RecordInfo& RecordInfoFor(std::type_index type) { return EntryOf<RecordInfo>(type); }

ClassInfo& ClassRegistry::Entry(std::type_index type) {
    ClassInfo& info = EntryOf<ClassInfo>(type);
    info.type = type;
    return info;
}

const ClassInfo* ClassRegistry::Find(std::type_index type) {
    auto& m = Map<ClassInfo>();
    auto it = m.find(type);
    // An entry may exist before its class is registered, so being in the table isn't enough.
    return it != m.end() && it->second->registered ? it->second.get() : nullptr;
}

const ClassInfo* ClassRegistry::FindByName(const std::string& name) {
    // Content names classes in full: that pass compares strings only, where working out every
    // class's short name made this most of a content file's load.
    for (auto& [type, info] : Map<ClassInfo>())
        if (info->registered && info->fullName == name) return info.get();
    const ClassInfo* shortMatch = nullptr;
    int shortMatches = 0;
    for (auto& [type, info] : Map<ClassInfo>()) {
        if (info->registered && info->ShortName() == name) {
            shortMatch = info.get();
            ++shortMatches;
        }
    }
    // If A.CBot and B.CBot are both registered, "CBot" gives nullptr, because the table's order is
    // unspecified and either pick would be arbitrary.
    return shortMatches == 1 ? shortMatch : nullptr;
}

std::vector<const ClassInfo*> ClassRegistry::All() {
    std::vector<const ClassInfo*> out;
    for (auto& [type, info] : Map<ClassInfo>())
        if (info->registered) out.push_back(info.get());
    return out;
}

const ClassInfo* ClassInfo::Base() const {
    // typeid(void) marks a class that declared no base. An unregistered base also gives nullptr,
    // which ends the walks below.
    return baseType == typeid(void) ? nullptr : ClassRegistry::Find(baseType);
}

std::vector<const FieldInfo*> ClassInfo::AllFields() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->Base()) chain.push_back(c);
    std::vector<const FieldInfo*> out;
    // The chain runs from derived to root, so it is read backwards to put base fields first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const auto& f : (*it)->fields) out.push_back(&f);
    return out;
}

// A class counts as a subclass of itself.
bool ClassInfo::IsSubclassOf(std::type_index other) const {
    for (const ClassInfo* c = this; c; c = c->Base())
        if (c->type == other) return true;
    return false;
}

}  // namespace Engine
