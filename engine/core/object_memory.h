#pragma once
// The memory engine objects live in. Scene objects and components are small, numerous and read
// every frame; from the general heap they sit scattered between strings, vectors and callbacks,
// so a frame over a few thousand of them is mostly cache and TLB misses. Here they are packed by
// size class into blocks of their own, advised to the kernel as huge pages. The records that live
// and are read beside them come from it too (physics bodies, the cores of reactive values and
// signals, through Allocator).
//
// Freed memory is kept for the next allocation of its size class and never returned to the system.
// Builds with AddressSanitizer use the general heap, so the sanitizer still sees every lifetime.

#include <cstddef>
#include <new>

namespace Engine::ObjectMemory {

void* Allocate(std::size_t size);
/// `size` must be the one passed to Allocate.
void Free(void* p, std::size_t size) noexcept;

/// False in sanitizer builds, where every object comes from the general heap.
bool IsPooled();
/// Bytes handed out and not freed.
std::size_t BytesInUse();

/// A standard allocator over this memory (for std::allocate_shared and containers).
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const { return true; }
};

}  // namespace Engine::ObjectMemory
