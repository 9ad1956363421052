#pragma once
// The colour-scheme manager in the managed scene of the world tests: three shared materials, a scheme
// asset per colour scheme (each recolouring some of them), and level loads that fire LevelReloading.

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "game/presentation/color_scheme.h"
#include "game/presentation/color_schemes_config.h"
#include "game/presentation/mcolor_schemes.h"
#include "tests/game/gameplay/world_fixture.h"

namespace Tests::Presentation {

using Oskerra::Quorrin::Configs::ColorSchemes;

class ColorSchemesTest : public Tests::Game::WorldTest {
protected:
    static constexpr Engine::Color kFloor{0.5f, 0.5f, 0.5f, 1}, kWall{0.2f, 0.2f, 0.3f, 1}, kAccent{1, 1, 0, 1};

    ColorSchemesTest();
    /// The managers of the world tests, then MColorSchemes over `config` (when asked), registered.
    Oskerra::Quorrin::AppManagers::MColorSchemes* Place(bool withConfig = true);
    /// A new MColorSchemes over `config` (the previous one is destroyed), registered.
    Oskerra::Quorrin::AppManagers::MColorSchemes* AddSchemesManager(bool withConfig = true);
    /// A scheme recolouring `materials` to `colours` (same order), entered in the map under `key`.
    Oskerra::Quorrin::Configs::ColorScheme* Scheme(ColorSchemes key, std::vector<Engine::Material*> materials, std::vector<Engine::Color> colours);
    ColorSchemes Current() const { return schemes->CurrentColorScheme().Value(); }
    /// The colours of floor, wall and accent, in that order.
    std::vector<Engine::Color> Colours() const { return {floor->GetColor(), wall->GetColor(), accent->GetColor()}; }

    std::unique_ptr<Engine::Material> floor = std::make_unique<Engine::Material>(kFloor);
    std::unique_ptr<Engine::Material> wall = std::make_unique<Engine::Material>(kWall);
    std::unique_ptr<Engine::Material> accent = std::make_unique<Engine::Material>(kAccent);
    std::unique_ptr<Oskerra::Quorrin::Configs::ColorSchemesConfig> config = std::make_unique<Oskerra::Quorrin::Configs::ColorSchemesConfig>();
    std::vector<std::unique_ptr<Oskerra::Quorrin::Configs::ColorScheme>> assets;
    Oskerra::Quorrin::AppManagers::MColorSchemes* schemes = nullptr;
};

/// Colours of the three test schemes.
inline constexpr Engine::Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

}  // namespace Tests::Presentation
