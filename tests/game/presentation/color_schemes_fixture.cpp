/*
 * Sets up the manager under test and the scheme assets it reads. Place builds the other managers
 * first and then hands over to AddSchemesManager, which a test may call again to swap in a fresh
 * manager. Scheme keeps ownership of what it builds in assets, while the config map is only given
 * the raw pointer.
 */
#include "tests/game/presentation/color_schemes_fixture.h"

namespace Tests::Presentation {

using namespace Oskerra::Quorrin;

ColorSchemesTest::ColorSchemesTest() {
    floor->SetName("Floor");
    wall->SetName("Wall");
    accent->SetName("Accent");
    AddLevelTemplate("Arena");
}

AppManagers::MColorSchemes* ColorSchemesTest::Place(bool withConfig) {
    PlaceManagers();
    return AddSchemesManager(withConfig);
}

AppManagers::MColorSchemes* ColorSchemesTest::AddSchemesManager(bool withConfig) {
    if (schemes) World().DestroyImmediate(&schemes->GetSceneObject());
    Engine::SceneObject* o = World().CreateObject("MColorSchemes");
    // Kept inactive until _schemesConfig is set, so activation finds the field filled in.
    o->SetActive(false);
    schemes = o->AddComponent<AppManagers::MColorSchemes>();
    if (withConfig) Tests::Game::SetFieldRef(*schemes, "_schemesConfig", config.get());
    o->SetActive(true);
    Frames(1);
    return schemes;
}

Configs::ColorScheme* ColorSchemesTest::Scheme(ColorSchemes key, std::vector<Engine::Material*> materials, std::vector<Engine::Color> colours) {
    auto scheme = std::make_unique<Configs::ColorScheme>();
    for (std::size_t i = 0; i < materials.size(); ++i) {
        scheme->ColoredMaterialsList.emplace_back(materials[i]);
        Configs::MaterialColor entry;
        entry.MaterialName = materials[i]->Name();
        entry.TargetMaterial = materials[i];
        entry.ShemeColor = colours[i];
        scheme->SchemeColors.push_back(std::move(entry));
    }
    // A second call with the same key repoints the map; the earlier asset stays alive in assets.
    config->MaterialsSchemes[key] = scheme.get();
    assets.push_back(std::move(scheme));
    return assets.back().get();
}

}  // namespace Tests::Presentation
