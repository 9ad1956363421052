#pragma once
// The set of component classes an entity reported enabled. Entities carry a handful of components, so
// a flat list with a linear look-up beats hashing the class names on every match.

#include <algorithm>
#include <cstddef>
#include <typeindex>
#include <vector>

namespace Trevalo::Core::ECS {

class ComponentClassSet {
public:
    bool contains(std::type_index type) const { return std::find(_types.begin(), _types.end(), type) != _types.end(); }
    /// False when already present.
    bool insert(std::type_index type) {
        if (contains(type)) return false;
        _types.push_back(type);
        return true;
    }
    void clear() { _types.clear(); }
    std::size_t size() const { return _types.size(); }
    bool empty() const { return _types.empty(); }
    /// In the order the entity knows its components.
    auto begin() const { return _types.begin(); }
    auto end() const { return _types.end(); }

private:
    std::vector<std::type_index> _types;
};

}  // namespace Trevalo::Core::ECS
