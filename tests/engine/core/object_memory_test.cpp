// The memory scene objects and components come from: aligned, never shared between live objects
// (nor between threads), reused by size class, and the general heap for what it does not pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/object_memory.h"
#include "tests/support/engine_test.h"

using namespace Engine;

namespace {

TEST(ObjectMemoryTest, LiveAllocationsAreAlignedAndNeverOverlap) {
    // Sizes across several classes and runs, interleaved as objects of different classes are.
    std::vector<std::pair<unsigned char*, std::size_t>> live;
    for (int i = 0; i < 3000; ++i) {
        const std::size_t size = 8 + static_cast<std::size_t>(i * 37) % 2100;  // a few beyond the pooled sizes
        auto* p = static_cast<unsigned char*>(ObjectMemory::Allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u) << size;
        std::memset(p, i & 0xff, size);
        live.emplace_back(p, size);
    }
    for (std::size_t i = 0; i < live.size(); ++i)
        ASSERT_EQ(live[i].first[live[i].second - 1], static_cast<unsigned char>(i & 0xff)) << "overwritten: " << i;
    auto sorted = live;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i) ASSERT_LE(sorted[i - 1].first + sorted[i - 1].second, sorted[i].first);
    for (auto& [p, size] : live) ObjectMemory::Free(p, size);
}

TEST(ObjectMemoryTest, FreedMemoryServesTheNextObjectOfItsSizeClass) {
    if (!ObjectMemory::IsPooled()) GTEST_SKIP() << "sanitizer build: objects come from the general heap";
    const std::size_t before = ObjectMemory::BytesInUse();
    void* a = ObjectMemory::Allocate(200);
    EXPECT_EQ(ObjectMemory::BytesInUse(), before + 208);
    ObjectMemory::Free(a, 200);
    EXPECT_EQ(ObjectMemory::BytesInUse(), before);
    void* sameClass = ObjectMemory::Allocate(193);
    EXPECT_EQ(sameClass, a);
    void* otherClass = ObjectMemory::Allocate(150);
    EXPECT_NE(otherClass, a);
    ObjectMemory::Free(sameClass, 193);
    ObjectMemory::Free(otherClass, 150);

    void* large = ObjectMemory::Allocate(4096);  // the general heap: not counted
    EXPECT_EQ(ObjectMemory::BytesInUse(), before);
    ObjectMemory::Free(large, 4096);
}

TEST(ObjectMemoryTest, ThreadsAllocatingAtOnceNeverShareMemory) {
    // The console's reader thread and the main thread may both create values. Both threads start
    // together and work one size class, so an unguarded free list would hand a block out twice.
    constexpr int kEach = 200000;
    constexpr std::size_t kSize = 48;
    std::atomic<bool> go{false};
    std::atomic<int> clashes{0};
    const auto work = [&](unsigned char mark) {
        std::vector<unsigned char*> held;
        while (!go.load()) {}
        for (int i = 0; i < kEach; ++i) {
            auto* p = static_cast<unsigned char*>(ObjectMemory::Allocate(kSize));
            std::memset(p, mark, kSize);
            held.push_back(p);
            if (held.size() == 8) {
                for (unsigned char* q : held) {
                    if (q[0] != mark || q[kSize - 1] != mark) clashes.fetch_add(1);
                    ObjectMemory::Free(q, kSize);
                }
                held.clear();
            }
        }
        for (unsigned char* q : held) ObjectMemory::Free(q, kSize);
    };
    std::thread other(work, 2);
    go = true;
    work(1);
    other.join();
    EXPECT_EQ(clashes.load(), 0);
}

class ObjectMemoryWorldTest : public Testing::EngineTest {};

TEST_F(ObjectMemoryWorldTest, DestroyedTreesGiveTheirMemoryBack) {
    if (!ObjectMemory::IsPooled()) GTEST_SKIP() << "sanitizer build: objects come from the general heap";
    SceneObject* warm = World().CreateObject("Warm");
    World().CreateObject("Child", &warm->GetTransform());
    World().Destroy(warm);
    Frames(1);
    const std::size_t before = ObjectMemory::BytesInUse();
    SceneObject* top = World().CreateObject("Top");
    World().CreateObject("Child", &top->GetTransform());
    EXPECT_GT(ObjectMemory::BytesInUse(), before);
    World().Destroy(top);
    Frames(1);
    EXPECT_EQ(ObjectMemory::BytesInUse(), before);
}

}  // namespace
