#pragma once
// A list in joining order whose joins and leaves take constant time however long it grows (a
// crowd's renderers, its world canvases): a leaver leaves a hole, and the holes are squeezed out,
// in order, at the next read or once they are half the list. Entries are raw pointers, which the
// owner guarantees leave before they dangle, or handles, which may also die without leaving (they
// go at the next squeeze). One entry per object: a second join is ignored.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

namespace Detail {
template <class U>
std::uintptr_t StableListKey(U* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}
template <class U>
std::uint64_t StableListKey(const Handle<U>& h) {
    return h.Id().Packed();
}
template <class U>
bool StableListLive(U* p) {
    return p != nullptr;
}
template <class U>
bool StableListLive(const Handle<U>& h) {
    return h.Get() != nullptr;
}
}  // namespace Detail

template <class T>
class StableList {
public:
    void Add(const T& item) {
        if (_at.try_emplace(Detail::StableListKey(item), _items.size()).second) _items.push_back(item);
    }
    void Remove(const T& item) {
        const auto it = _at.find(Detail::StableListKey(item));
        if (it == _at.end()) return;
        _items[it->second] = T();
        _at.erase(it);
        // Squeezed here too, not only when read: some lists are never read in a headless run.
        if (++_holes * 2 > _items.size()) Squeeze();
    }
    /// The entries in joining order, without holes (a handle may have died since it was squeezed).
    const std::vector<T>& Items() const {
        if (_holes > 0) Squeeze();
        return _items;
    }

private:
    void Squeeze() const {
        std::size_t kept = 0;
        for (const T& item : _items) {
            const auto key = Detail::StableListKey(item);
            if (!Detail::StableListLive(item)) {
                _at.erase(key);  // a handle that died without leaving; a hole has no entry
                continue;
            }
            _at[key] = kept;
            _items[kept++] = item;
        }
        _items.resize(kept);
        _holes = 0;
    }

    mutable std::vector<T> _items;
    mutable std::unordered_map<std::uint64_t, std::size_t> _at;  // where each entry is in _items
    mutable std::size_t _holes = 0;
};

}  // namespace Engine
