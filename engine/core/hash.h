#pragma once
// A 64-bit FNV-1a hash over bytes fed in a fixed order, for fingerprints that must read the same on
// every machine and in every build: the content folder, the simulation's state. Numbers go in as
// 8 little-endian bytes whatever the host, and floats only after quantising, so that the hash is a
// function of the values a player could tell apart and never of a float's last bits or a padding byte.

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

class Hasher {
public:
    Hasher& Bytes(const void* data, std::size_t size);
    Hasher& Text(std::string_view text);  ///< the length (8 bytes), then the bytes
    Hasher& Int(std::int64_t value);      ///< 8 bytes, little-endian
    /// round(value / quantum) as Int: a quantum of 0.001 keeps millimetres of a position in metres.
    /// -0 hashes as 0, NaN and values too large for 64 bits as fixed codes of their own.
    Hasher& Quantised(double value, double quantum);
    std::uint64_t Value() const { return _h; }

private:
    std::uint64_t _h = 0xcbf29ce484222325ull;
};

/// Quantise as Hasher::Quantised does (exposed so that sorting and hashing agree).
std::int64_t Quantise(double value, double quantum);
/// 16 lower-case hexadecimal digits.
std::string HexDigits(std::uint64_t value);

}  // namespace Engine
