// The fingerprint hasher: FNV-1a 64 as published, numbers as little-endian bytes whatever the host,
// floats quantised so that values within a quantum agree and the odd ones (-0, NaN, huge) are fixed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/hash.h"

using namespace Engine;

namespace {

TEST(Hasher, BytesGiveThePublishedFnv1aValues) {
    EXPECT_EQ(Hasher().Value(), 0xcbf29ce484222325ull);  // nothing fed: the offset basis
    EXPECT_EQ(Hasher().Bytes("a", 1).Value(), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(Hasher().Bytes("foobar", 6).Value(), 0x85944171f73967e8ull);
    EXPECT_EQ(HexDigits(0xaf63dc4c8601ec8cull), "af63dc4c8601ec8c");
    EXPECT_EQ(HexDigits(1), "0000000000000001");
}

TEST(Hasher, IntsAreEightLittleEndianBytesAndTextCarriesItsLength) {
    const unsigned char bytes[8] = {0x01, 0x02, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Hasher().Int(0x0201).Value(), Hasher().Bytes(bytes, 8).Value());
    // Without the length "ab"+"c" and "a"+"bc" would read the same.
    EXPECT_NE(Hasher().Text("ab").Text("c").Value(), Hasher().Text("a").Text("bc").Value());
}

TEST(Quantise, RoundsToTheNearestQuantumWithFixedCodesForTheOddValues) {
    struct Case {
        double value, quantum;
        std::int64_t expected;
    };
    const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    for (const Case& c : {Case{1.2344, 0.001, 1234}, Case{1.2346, 0.001, 1235}, Case{-1.2346, 0.001, -1235}, Case{0.0004, 0.001, 0},
                          Case{-0.0004, 0.001, 0}, Case{-0.0, 0.001, 0}, Case{2.5e-6, 1e-6, 3}, Case{1e30, 1e-6, std::numeric_limits<std::int64_t>::max()},
                          Case{-1e30, 1e-6, lowest + 1}, Case{std::nan(""), 0.001, lowest}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Quantise(c.value, c.quantum), c.expected);
    }
    EXPECT_EQ(Hasher().Quantised(-0.0, 0.001).Value(), Hasher().Quantised(0.0, 0.001).Value());
    EXPECT_EQ(Hasher().Quantised(1.00001, 0.001).Value(), Hasher().Quantised(0.99999, 0.001).Value());
}

}  // namespace
