#pragma once
// A set that iterates in insertion order: registries and systems walk their members in a fixed order,
// so the same seed replays the same game.
//
// Removal leaves a hole that iteration skips, so it costs O(1) and never invalidates a walk in
// progress (an entity leaving a system while the system walks its entities is safe). Holes are
// squeezed out when an addition finds them to be the majority; an addition may therefore invalidate
// a walk: add from a Snapshot() loop.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace Trevalo::Core::ECS {

template <class T>
class OrderedSet {
    struct Slot {
        T item;
        bool alive;
    };
    using SlotIterator = typename std::vector<Slot>::const_iterator;

public:
    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        Iterator() = default;
        Iterator(SlotIterator at, SlotIterator end) : _at(at), _end(end) { Skip(); }
        const T& operator*() const { return _at->item; }
        const T* operator->() const { return &_at->item; }
        Iterator& operator++() {
            ++_at;
            Skip();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& o) const { return _at == o._at; }

    private:
        void Skip() {
            while (_at != _end && !_at->alive) ++_at;
        }
        SlotIterator _at{}, _end{};
    };

    /// False when already present.
    bool Add(const T& item) {
        if (_index.contains(item)) return false;
        if (_holes > 16 && _holes * 2 > _slots.size()) Compact();
        _index.emplace(item, _slots.size());
        _slots.push_back(Slot{item, true});
        return true;
    }
    /// False when absent. Keeps the order of the others.
    bool Remove(const T& item) {
        auto it = _index.find(item);
        if (it == _index.end()) return false;
        _slots[it->second].alive = false;
        _index.erase(it);
        ++_holes;
        return true;
    }
    bool Contains(const T& item) const { return _index.contains(item); }
    void Clear() {
        _slots.clear();
        _index.clear();
        _holes = 0;
    }
    std::size_t Count() const { return _index.size(); }
    bool Empty() const { return _index.empty(); }
    /// A copy, for walks during which the set may grow.
    std::vector<T> Snapshot() const {
        std::vector<T> out;
        out.reserve(Count());
        for (const T& item : *this) out.push_back(item);
        return out;
    }
    Iterator begin() const { return Iterator(_slots.begin(), _slots.end()); }
    Iterator end() const { return Iterator(_slots.end(), _slots.end()); }

private:
    void Compact() {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < _slots.size(); ++i) {
            if (!_slots[i].alive) continue;
            _slots[kept] = _slots[i];
            _index[_slots[kept].item] = kept;
            ++kept;
        }
        _slots.erase(_slots.begin() + static_cast<std::ptrdiff_t>(kept), _slots.end());
        _holes = 0;
    }

    std::vector<Slot> _slots;
    std::unordered_map<T, std::size_t> _index;
    std::size_t _holes = 0;
};

}  // namespace Trevalo::Core::ECS
