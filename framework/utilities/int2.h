#pragma once
// A pair of integers for grid coordinates, sizes and inclusive index intervals. Serialized in
// configuration assets as the two integer fields "x" and "y".
//
// Arithmetic wraps on overflow (two's complement) instead of being undefined.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflected.h"

namespace Trevalo::Utilities {

struct Int2 {
    ENGINE_REFLECTED_RECORD(Int2)
    int x = 0;
    int y = 0;

    constexpr Int2() = default;
    constexpr Int2(int _x, int _y) : x(_x), y(_y) {}

    static const Int2 zero;   ///< (0, 0)
    static const Int2 right;  ///< (1, 0)
    static const Int2 up;     ///< (0, 1)
    static const Int2 one;    ///< (1, 1)

    /// (random in 0 … x−1, random in 0 … y−1) from the engine's global generator; a component of 0 or
    /// less gives 0.
    Int2 GetRandom() const;
    /// (|x|, |y|); the absolute value of the smallest int is itself (wrapping).
    Int2 Abs() const;
    /// 0 ≤ x < bounds.x and 0 ≤ y < bounds.y.
    constexpr bool CheckIfInBounds(Int2 bounds) const { return x >= 0 && x < bounds.x && y >= 0 && y < bounds.y; }
    /// 0 ≤ x < N and 0 ≤ y < M: (x, y) indexes the array.
    template <class T, std::size_t N, std::size_t M>
    constexpr bool CheckIfInBounds(const T (&)[N][M]) const { return InRange(x, N) && InRange(y, M); }
    template <class T, std::size_t N, std::size_t M>
    constexpr bool CheckIfInBounds(const std::array<std::array<T, M>, N>&) const { return InRange(x, N) && InRange(y, M); }
    /// For rows of a nested vector the second length is that of row x, so a true result always
    /// means grid[x][y] exists, also for rows of different lengths.
    template <class T>
    bool CheckIfInBounds(const std::vector<std::vector<T>>& grid) const {
        return InRange(x, grid.size()) && InRange(y, grid[static_cast<std::size_t>(x)].size());
    }
    /// x · y (wrapping).
    constexpr int GetAmount() const { return Wrap(std::int64_t(x) * y); }

    constexpr Int2 operator-() const { return {Wrap(-std::int64_t(x)), Wrap(-std::int64_t(y))}; }
    constexpr Int2 operator+(Int2 o) const { return {Wrap(std::int64_t(x) + o.x), Wrap(std::int64_t(y) + o.y)}; }
    constexpr Int2 operator-(Int2 o) const { return {Wrap(std::int64_t(x) - o.x), Wrap(std::int64_t(y) - o.y)}; }
    constexpr Int2 operator*(Int2 o) const { return {Wrap(std::int64_t(x) * o.x), Wrap(std::int64_t(y) * o.y)}; }
    /// Component by component, truncating toward zero; a zero divisor component gives 0 there.
    constexpr Int2 operator/(Int2 o) const { return {Divide(x, o.x), Divide(y, o.y)}; }
    constexpr Int2 operator*(int k) const { return {Wrap(std::int64_t(x) * k), Wrap(std::int64_t(y) * k)}; }
    /// (x · b.x, y · b.y) as floats.
    Engine::Vec2 operator*(Engine::Vec2 b) const { return {float(x) * b.x, float(y) * b.y}; }
    constexpr bool operator==(const Int2&) const = default;

    /// (x, y)
    operator Engine::Vec2() const { return {float(x), float(y)}; }
    /// (x, y, 0)
    operator Engine::Vec3() const { return {float(x), float(y), 0.0f}; }

    /// "(<color=red><b>x</b></color>:<color=#00db03><b>y</b></color>)", rich text for the console.
    std::string ToString() const;
    /// "(x:y)"
    std::string ToStringRaw() const;

private:
    static constexpr int Wrap(std::int64_t v) { return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v))); }
    static constexpr int Divide(int a, int b) { return b == 0 ? 0 : Wrap(std::int64_t(a) / b); }
    static constexpr bool InRange(int v, std::size_t n) { return v >= 0 && static_cast<std::size_t>(v) < n; }
};

inline constexpr Int2 Int2::zero{0, 0};
inline constexpr Int2 Int2::right{1, 0};
inline constexpr Int2 Int2::up{0, 1};
inline constexpr Int2 Int2::one{1, 1};

constexpr Int2 operator*(int k, Int2 v) { return v * k; }

}  // namespace Trevalo::Utilities
