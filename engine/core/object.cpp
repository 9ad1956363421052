/*
 * Keeps one process-wide table that maps ids to live objects. Construction takes a slot and
 * destruction empties it, raises its generation and queues it for reuse. Resolving compares
 * generations, so an old id does not reach the slot's next owner. The table has no lock.
 */
#include "engine/core/object.h"

#include <cassert>

namespace Engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // index 0 is the null id
    std::vector<std::uint32_t> free;
    std::uint64_t nextListenerKey = 1;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() {
    ObjectTable& t = Table();
    std::uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    t.slots[index].object = this;
    _id = {index, t.slots[index].generation};
}

void Object::NotifyDestroying() {
    // Listeners may add or remove listeners of other objects; take this object's list first.
    auto listeners = std::move(_destroyListeners);
    // Leaves nothing for the destructor's own call to run twice.
    _destroyListeners.clear();
    for (auto& [key, fn] : listeners) fn();
}

Object::~Object() {
    // Must come before the slot is emptied, so that listeners can still resolve this id.
    NotifyDestroying();
    ObjectTable& t = Table();
    Slot& slot = t.slots[_id.index];
    slot.object = nullptr;
    // If {3, 1} dies, the next object in slot 3 gets {3, 2}, and {3, 1} resolves to null.
    ++slot.generation;
    t.free.push_back(_id.index);
}

std::uint64_t Object::AddDestroyListener(std::function<void()> listener) {
    std::uint64_t key = Table().nextListenerKey++;
    _destroyListeners.emplace_back(key, std::move(listener));
    return key;
}

void Object::RemoveDestroyListener(std::uint64_t key) {
    for (auto it = _destroyListeners.begin(); it != _destroyListeners.end(); ++it)
        if (it->first == key) { _destroyListeners.erase(it); return; }
}

Object* Object::Resolve(ObjectId id) {
    if (id.index == 0) return nullptr;
    ObjectTable& t = Table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace Engine
