#pragma once
// Element access, size and random choice on two-dimensional arrays: built-in arrays T[N][M],
// std::array rows and nested vectors (rows of a nested vector may differ in length).

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "framework/utilities/int2.h"

namespace Trevalo::Core::Extensions {

struct TwoDimensionalArrayExtension {
    /// The element at row coords.x, column coords.y; outside the array throws IndexOutOfRangeError.
    template <class Grid>
    static decltype(auto) Get(Grid& source, Trevalo::Utilities::Int2 coords) {
        if (coords.x < 0 || static_cast<std::size_t>(coords.x) >= RowCount(source)) throw Engine::IndexOutOfRangeError();
        auto& row = source[static_cast<std::size_t>(coords.x)];
        if (coords.y < 0 || static_cast<std::size_t>(coords.y) >= std::size(row)) throw Engine::IndexOutOfRangeError();
        return row[static_cast<std::size_t>(coords.y)];
    }

    /// (length of the first dimension, length of the second); a nested vector's second length is
    /// that of its first row (0 without rows).
    template <class Grid>
    static Trevalo::Utilities::Int2 GetSize(const Grid& source) {
        const std::size_t rows = RowCount(source);
        const std::size_t columns = rows == 0 ? ColumnCount<Grid>() : std::size(source[0]);
        return {static_cast<int>(rows), static_cast<int>(columns)};
    }

    /// The element (a copy) at a random row and a random column of that row, from the engine's
    /// global generator. An empty dimension logs an error and throws IndexOutOfRangeError.
    template <class Grid>
    static auto GetRandomElement(const Grid& source) {
        const std::size_t rows = RowCount(source);
        if (rows == 0) return Empty<Grid>();
        const auto& row = source[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(rows)))];
        if (std::size(row) == 0) return Empty<Grid>();
        auto element = row[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(std::size(row))))];
        return element;
    }

private:
    template <class Grid>
    static std::size_t RowCount(const Grid& source) { return std::size(source); }

    // The fixed second length of built-in and std::array grids; 0 for nested vectors (read per row).
    template <class Grid>
    static constexpr std::size_t ColumnCount() {
        using Row = std::remove_cvref_t<decltype(std::declval<const Grid&>()[0])>;
        if constexpr (std::is_array_v<Row>) return std::extent_v<Row>;
        else if constexpr (requires { std::tuple_size<Row>::value; }) return std::tuple_size<Row>::value;
        else return 0;
    }

    template <class Grid>
    static auto Empty() -> std::remove_cvref_t<decltype(std::declval<const Grid&>()[0][0])> {
        Engine::Log::Error("Couldn't get random element. Source array is empty.");
        throw Engine::IndexOutOfRangeError();
    }
};

}  // namespace Trevalo::Core::Extensions
