#include "engine/core/object_memory.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace Engine::ObjectMemory {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGranule = 16;  // also the alignment of every pooled object
constexpr std::size_t kLargest = 2048;  // bigger objects are rare: the general heap serves them
constexpr std::size_t kClasses = kLargest / kGranule;
constexpr std::size_t kBlock = std::size_t{2} << 20;  // one huge page
constexpr std::size_t kRun = std::size_t{16} << 10;  // taken from a block by one size class at a time

struct FreeNode {
    FreeNode* next;
};

// Trivially destructible: objects freed during static destruction still find it intact.
struct State {
    std::array<FreeNode*, kClasses> free{};
    std::array<char*, kClasses> cursor{};
    std::array<char*, kClasses> end{};
    char* blockCursor = nullptr;
    char* blockEnd = nullptr;
    std::size_t inUse = 0;
};
constinit State gState{};
// Allocation is rare next to reading; one lock keeps it safe from any thread.
std::mutex gLock;

char* NewBlock() {
#if defined(__linux__)
    // Twice the size, then the unaligned ends go back: a huge page needs a 2 MiB aligned range.
    void* raw = mmap(nullptr, 2 * kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto base = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (base + kBlock - 1) & ~(kBlock - 1);
    if (aligned > base) munmap(raw, aligned - base);
    if (const std::uintptr_t tail = base + 2 * kBlock - (aligned + kBlock)) munmap(reinterpret_cast<void*>(aligned + kBlock), tail);
    madvise(reinterpret_cast<void*>(aligned), kBlock, MADV_HUGEPAGE);  // advice: without it the pages are small
    return reinterpret_cast<char*>(aligned);
#else
    return static_cast<char*>(::operator new(kBlock, std::align_val_t{kGranule}));
#endif
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Allocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    const std::lock_guard lock(gLock);
    State& s = gState;
    const std::size_t c = ClassOf(size);
    const std::size_t bytes = (c + 1) * kGranule;
    if (FreeNode* n = s.free[c]) {
        s.free[c] = n->next;
        s.inUse += bytes;
        return n;
    }
    if (static_cast<std::size_t>(s.end[c] - s.cursor[c]) < bytes) {
        if (static_cast<std::size_t>(s.blockEnd - s.blockCursor) < kRun) {
            s.blockCursor = NewBlock();
            s.blockEnd = s.blockCursor + kBlock;
        }
        s.cursor[c] = s.blockCursor;
        s.end[c] = s.blockCursor + kRun;
        s.blockCursor += kRun;
    }
    void* p = s.cursor[c];
    s.cursor[c] += bytes;
    s.inUse += bytes;
    return p;
}

void Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    const std::lock_guard lock(gLock);
    State& s = gState;
    const std::size_t c = ClassOf(size);
    auto* n = static_cast<FreeNode*>(p);
    n->next = s.free[c];
    s.free[c] = n;
    s.inUse -= (c + 1) * kGranule;
}

bool IsPooled() { return kPooled; }
std::size_t BytesInUse() {
    const std::lock_guard lock(gLock);
    return gState.inUse;
}

}  // namespace Engine::ObjectMemory
