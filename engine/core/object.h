#pragma once
// Every engine object (scene objects, components, assets) and the handles that refer to them.
// A handle resolves to nothing once its object has been destroyed, so code that keeps a reference
// across frames tests the handle instead of trusting a pointer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/object_memory.h"

namespace Engine {

/// Index into the object table plus the generation of the slot; zero is the null id.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    std::uint64_t Packed() const { return (std::uint64_t(generation) << 32) | index; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static void* operator new(std::size_t size) { return ObjectMemory::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { ObjectMemory::Free(p, size); }

    ObjectId Id() const { return _id; }
    /// Unique for the run (index and generation packed).
    std::uint64_t InstanceId() const { return _id.Packed(); }
    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    /// True once Destroy() was asked for; the object still exists until the end of the frame.
    bool IsDestroyRequested() const { return _destroyRequested; }

    /// Called once, right before the object is deleted (while it and its scene object are still
    /// intact). Returns a key for RemoveDestroyListener.
    std::uint64_t AddDestroyListener(std::function<void()> listener);
    void RemoveDestroyListener(std::uint64_t key);

    /// The live object of an id, or nullptr once it was destroyed.
    static Object* Resolve(ObjectId id);

protected:
    friend class World;
    /// Runs and forgets the destroy listeners; the world calls it before deleting a tree, so that
    /// listeners see the whole tree alive. The destructor runs whatever is left.
    void NotifyDestroying();
    bool _destroyRequested = false;

private:
    ObjectId _id;
    std::string _name;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> _destroyListeners;
};

/// A non-owning reference that reads as null once the object is destroyed. Dereferencing a null
/// handle throws NullReferenceError instead of crashing.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : _id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

    /// The object, or nullptr when it is null or destroyed.
    T* Get() const { return static_cast<T*>(Object::Resolve(_id)); }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    /// Same object (two destroyed handles of different objects still differ).
    bool operator==(const Handle& o) const { return _id == o._id; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    ObjectId Id() const { return _id; }
    /// True when the handle was set to an object, destroyed or not.
    bool IsAssigned() const { return _id.index != 0; }

private:
    T* Checked() const {
        T* p = Get();
        if (!p) throw NullReferenceError(_id.index ? "The object of this reference has been destroyed." : "Object reference not set to an instance of an object.");
        return p;
    }
    ObjectId _id;
};

/// True when the handle refers to a live object (the game's "exists and is not destroyed" test).
template <class T>
bool IsAlive(const Handle<T>& h) { return h.Get() != nullptr; }

}  // namespace Engine
