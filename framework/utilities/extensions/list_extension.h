#pragma once
// In-place operations on lists (random-access containers such as std::vector).

#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/random.h"

namespace Trevalo::Core::Extensions {

struct ListExtension {
    /// Fisher–Yates shuffle from the end, with the list extension's own generator (not the engine's
    /// global one). A list of 0 or 1 elements draws no number.
    template <class List>
    static void Shuffle(List& list) {
        Engine::RandomGenerator& random = Generator();
        std::size_t n = list.size();
        while (n > 1) {
            const auto k = static_cast<std::size_t>(random.Range(0, static_cast<int>(n)));
            --n;
            using std::swap;
            swap(list[k], list[n]);
        }
    }

    /// Exchanges two elements and returns the same list. An index outside the list throws
    /// ArgumentOutOfRangeError naming it.
    template <class List>
    static List& Swap(List& list, std::size_t indexA, std::size_t indexB) {
        if (indexA >= list.size()) throw Engine::ArgumentOutOfRangeError("indexA", "Index " + std::to_string(indexA) + " of a list of " + std::to_string(list.size()) + ".");
        if (indexB >= list.size()) throw Engine::ArgumentOutOfRangeError("indexB", "Index " + std::to_string(indexB) + " of a list of " + std::to_string(list.size()) + ".");
        using std::swap;
        swap(list[indexA], list[indexB]);
        return list;
    }

    /// The shuffle generator: one per process, created on first use and seeded from the clock.
    static Engine::RandomGenerator& Generator();
};

}  // namespace Trevalo::Core::Extensions
