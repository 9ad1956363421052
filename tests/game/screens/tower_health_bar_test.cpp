// The tower's bar on the HUD: its colour follows the health left, green through amber to red, and
// below a quarter it beats.
#include <gtest/gtest.h>

#include <string>

#include "game/screens/uiw_gameplay.h"

namespace {

using Oskerra::Quorrin::UI::UIWGameplay;

// Coarse bands keep the cases independent of the exact shades.
enum class Hue { Green, Amber, Red };

// Compares green with red only. With red at 0.9 the amber limit is 0.405, so green at 0.5 is amber
// and at 0.3 is red; equal amounts are amber.
Hue HueOf(const Engine::Color& c) {
    if (c.g > c.r) return Hue::Green;
    return c.g > 0.45f * c.r ? Hue::Amber : Hue::Red;
}

// The name becomes part of the test name, so it must be unique and made of characters gtest
// accepts there.
struct BarCase {
    std::string name;
    float fraction;
    Hue hue;
    bool pulses;
};

class TowerBarColorTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(TowerBarColorTest, TheBarsColourAndBeatFollowTheHealthLeft) {
    const BarCase c = GetParam();
    EXPECT_EQ(HueOf(UIWGameplay::TowerBarColor(c.fraction)), c.hue);
    // Sampled over a second of beats: a pulsing bar reaches its peak and its rest.
    float low = 1, high = 0;
    // Sixty samples cover times 0 to 59/60 of a second. They may miss the exact extremes, hence
    // the 0.05 and 0.95 limits.
    for (int i = 0; i < 60; ++i) {
        const float p = UIWGameplay::LowHealthPulse(c.fraction, i / 60.0);
        low = std::min(low, p), high = std::max(high, p);
    }
    if (c.pulses) {
        EXPECT_LT(low, 0.05f);
        EXPECT_GT(high, 0.95f);
    } else {
        // Exactly zero: a bar that does not pulse may show no trace of the beat at any sample.
        EXPECT_EQ(high, 0.0f);
    }
}

// The limit itself is outside the beat: 0.25 is steady amber and 0.24 pulses red. 21 of 175 is
// 0.12, and a fraction above 1 stays green.
INSTANTIATE_TEST_SUITE_P(Fractions, TowerBarColorTest,
                         ::testing::Values(BarCase{"Full", 1.0f, Hue::Green, false}, BarCase{"Healthy", 0.6f, Hue::Green, false},
                                           BarCase{"Hurt", 0.4f, Hue::Amber, false}, BarCase{"Quarter", 0.25f, Hue::Amber, false}, BarCase{"Low", 0.3f, Hue::Amber, false},
                                           BarCase{"JustBelowAQuarter", 0.24f, Hue::Red, true},
                                           BarCase{"TwentyOneOf175", 21.0f / 175.0f, Hue::Red, true}, BarCase{"Empty", 0.0f, Hue::Red, true},
                                           BarCase{"Overhealed", 1.2f, Hue::Green, false}),
                         [](const auto& info) { return info.param.name; });

TEST(TowerBarColor, TheColourChangesWithoutJumpsAsHealthFalls) {
    Engine::Color previous = UIWGameplay::TowerBarColor(1);
    // Walks down in steps of one hundredth; the three channel changes together must stay under 0.2
    // per step, which rules out a hard switch between bands.
    for (int i = 99; i >= 0; --i) {
        const Engine::Color c = UIWGameplay::TowerBarColor(i / 100.0f);
        EXPECT_LT(std::abs(c.r - previous.r) + std::abs(c.g - previous.g) + std::abs(c.b - previous.b), 0.2f) << i;
        EXPECT_LE(c.g, previous.g + 1e-6f) << "green never comes back as health falls, at " << i;
        previous = c;
    }
}

}  // namespace
