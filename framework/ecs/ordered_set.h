#pragma once
// A set that iterates in insertion order: registries and systems walk their members in a fixed order,
// so the same seed replays the same game.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Trevalo::Core::ECS {

template <class T>
class OrderedSet {
public:
    /// False when already present.
    bool Add(const T& item) {
        if (_index.contains(item)) return false;
        _index.emplace(item, _items.size());
        _items.push_back(item);
        return true;
    }
    /// False when absent. Keeps the order of the others.
    bool Remove(const T& item) {
        auto it = _index.find(item);
        if (it == _index.end()) return false;
        const std::size_t at = it->second;
        _index.erase(it);
        _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < _items.size(); ++i) _index[_items[i]] = i;
        return true;
    }
    bool Contains(const T& item) const { return _index.contains(item); }
    void Clear() {
        _items.clear();
        _index.clear();
    }
    std::size_t Count() const { return _items.size(); }
    bool Empty() const { return _items.empty(); }
    /// A copy, for walks during which the set may change.
    std::vector<T> Snapshot() const { return _items; }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    std::vector<T> _items;
    std::unordered_map<T, std::size_t> _index;
};

}  // namespace Trevalo::Core::ECS
