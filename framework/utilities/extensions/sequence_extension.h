#pragma once
// Functions over any sequence (anything std::ranges can walk: vectors, sets, views).

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/random.h"

namespace Trevalo::Core::Extensions {

struct SequenceExtension {
    /// Calls `action` on each element, in sequence order.
    template <std::ranges::input_range R, class F>
    static void ForEach(R&& source, F&& action) {
        for (auto&& item : source) action(item);
    }

    /// A uniformly chosen element (a copy), drawn with the engine's global generator. An empty
    /// sequence logs an error and throws IndexOutOfRangeError; a sequence that yields fewer
    /// elements on the second walk than on the first logs and throws KeyNotFoundError.
    template <std::ranges::forward_range R>
    static std::ranges::range_value_t<R> GetRandomElement(R&& source) {
        std::ptrdiff_t count = 0;
        for (auto it = std::ranges::begin(source); it != std::ranges::end(source); ++it) ++count;
        if (count == 0) {
            Engine::Log::Error("Couldn't get random element. Source IEnumerable is empty.");
            throw Engine::IndexOutOfRangeError();
        }
        // Counting and drawing before the walk keeps the draw uniform for any forward sequence.
        const int k = Engine::Random::Range(0, static_cast<int>(count));
        int i = 0;
        for (auto&& item : source)
            if (i++ == k) return item;
        Engine::Log::Error("Couldn't get random element. Reason = unknown.");
        throw Engine::KeyNotFoundError("The sequence ended before the randomly chosen element.");
    }

    /// True when every element of `target` is in `source` (true for an empty target); stops at the
    /// first missing one.
    template <std::ranges::input_range S, std::ranges::input_range T>
    static bool ContainsAllItems(S&& source, T&& target) {
        for (auto&& item : target)
            if (!Contains(source, item)) return false;
        return true;
    }

    /// True when at least one element of `target` is in `source` (false for an empty target); stops
    /// at the first found.
    template <std::ranges::input_range S, std::ranges::input_range T>
    static bool ContainsAnyItems(S&& source, T&& target) {
        for (auto&& item : target)
            if (Contains(source, item)) return true;
        return false;
    }

private:
    template <class S, class V>
    static bool Contains(S& source, const V& value) {
        return std::ranges::find(source, value) != std::ranges::end(source);
    }
};

}  // namespace Trevalo::Core::Extensions
