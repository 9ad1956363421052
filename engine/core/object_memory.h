#pragma once
// The memory engine objects live in. Scene objects and components are small, numerous and read
// every frame; from the general heap they sit scattered between strings, vectors and callbacks,
// so a frame over a few thousand of them is mostly cache and TLB misses. Here they are packed by
// size class into blocks of their own, advised to the kernel as huge pages. Records that engine
// modules walk every frame beside their objects (physics bodies) come from it too.
//
// Main thread only, as the object table is. Freed memory is kept for the next object of its size
// class and never returned to the system. Builds with AddressSanitizer use the general heap, so
// the sanitizer still sees every object's lifetime.

#include <cstddef>

namespace Engine::ObjectMemory {

void* Allocate(std::size_t size);
/// `size` must be the one passed to Allocate.
void Free(void* p, std::size_t size) noexcept;

/// False in sanitizer builds, where every object comes from the general heap.
bool IsPooled();
/// Bytes handed out and not freed, and bytes reserved from the system.
std::size_t BytesInUse();
std::size_t BytesReserved();

}  // namespace Engine::ObjectMemory
