// The shipped presentation content: it loads, the colour schemes visibly repaint every arena
// material they list, the sound recipes are audible, and each vibration type has an entry.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_checker.h"
#include "engine/assets/content_root.h"
#include "game/gameplay/dynamic_difficulty_config.h"
#include "game/presentation/color_schemes_config.h"
#include "game/presentation/sounds_config.h"
#include "game/presentation/vibrations_config.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Oskerra::Quorrin;

class PresentationContentTest : public Testing::EngineTest {
protected:
    // The content root is a process-wide setting, so the old value is read before it is replaced.
    // The search for the real root starts at the directory of this source file and goes upward.
    PresentationContentTest() {
        _previous = Engine::ContentRoot::Get();
        Engine::ContentRoot::Set(Engine::ContentRoot::FindUpward(std::filesystem::path(__FILE__).parent_path().string()));
    }
    // Puts the earlier root back, otherwise tests that run later in the same process would load
    // from the root set here.
    ~PresentationContentTest() override { Engine::ContentRoot::Set(_previous); }
    template <class T>
    T& Load(const std::string& path) {
        return runtime.Service<Engine::AssetDatabase>().Load<T>(path);
    }

private:
    std::string _previous;
};

// Sums the absolute differences of the three colour channels and ignores alpha. For example, (1,
// 0, 0) against (0.5, 0.25, 0) gives 0.5 + 0.25 + 0 = 0.75.
float Distance(const Engine::Color& a, const Engine::Color& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST_F(PresentationContentTest, ThreeSchemesRepaintTheSameArenaMaterialsVisiblyAndDifferently) {
    auto& config = Load<Configs::ColorSchemesConfig>("configs/ColorSchemesConfig.json");
    // Fatal on a mismatch, because the comparison at the end indexes palettes 0, 1 and 2.
    ASSERT_EQ(config.MaterialsSchemes.size(), 3u);
    std::set<const Engine::Material*> first;
    std::vector<std::vector<Engine::Color>> palettes;
    for (const auto& [key, handle] : config.MaterialsSchemes) {
        ASSERT_TRUE(handle) << Engine::EnumName(key);
        Configs::ColorScheme& scheme = *handle;
        // Validate() returns true when it had to correct something, so shipped content must give
        // false.
        EXPECT_FALSE(scheme.Validate()) << Engine::EnumName(key) << " needs the edit-time correction";
        std::set<const Engine::Material*> listed;
        for (const auto& m : scheme.ColoredMaterialsList) listed.insert(m.Get());
        // The first scheme's set becomes the reference for the others. Materials are compared by
        // address, so sets are equal only when their handles resolve to the same objects.
        if (first.empty()) first = listed;
        EXPECT_EQ(listed, first) << Engine::EnumName(key) << " repaints other materials";
        std::vector<Engine::Color> palette;
        for (const auto& entry : scheme.SchemeColors) {
            // The limit applies to the sum over the channels: a shift of 0.03 in each gives 0.09
            // and fails, while 0.2 in one channel passes.
            EXPECT_GT(Distance(entry.ShemeColor.Value(), entry.TargetMaterial->GetColor()), 0.1f)
                << Engine::EnumName(key) << " barely changes " << entry.MaterialName;
            palette.push_back(entry.ShemeColor.Value());
        }
        palettes.push_back(palette);
    }
    EXPECT_GE(first.size(), 6u);
    // Colours are paired by position, so the schemes must list their materials in the same order,
    // with one entry per material.
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_GT(Distance(palettes[0][i], palettes[1][i]), 0.1f);
        EXPECT_GT(Distance(palettes[1][i], palettes[2][i]), 0.1f);
    }
}

TEST_F(PresentationContentTest, TheClickRoundAndMusicRecipesAreAudibleAndEveryVibrationTypeHasAnEntry) {
    auto& sounds = Load<Configs::SoundsConfig>("configs/SoundsConfig.json");
    std::vector<Engine::AudioClip*> clips;
    for (auto& [type, p] : sounds.Sounds) clips.push_back(p.Clip.Get());
    for (auto& [type, p] : sounds.Music) clips.push_back(p.Clip.Get());
    ASSERT_TRUE(sounds.Sounds.contains(Configs::SoundTypes::UIButtonClick));
    ASSERT_TRUE(sounds.Music.contains(Configs::MusicTypes::DefaultMusic));
    // The click, the round's win and loss, the shot, the hit, a bot's death, the tower's
    // destruction, and the music.
    EXPECT_EQ(clips.size(), 8u);
    for (Engine::AudioClip* clip : clips) {
        ASSERT_NE(clip, nullptr);
        float peak = 0;
        // Samples swing to both sides of zero, hence the absolute value. An empty or silent clip
        // leaves the peak at 0 and fails.
        for (float s : clip->Samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f) << clip->Name();
    }

    auto& vibrations = Load<Configs::VibrationsConfig>("configs/VibrationsConfig.json");
    // Walks the enum rather than the map, so a type added without a content entry fails here.
    for (auto type : Engine::EnumValues<Configs::VibrationsTypes>()) EXPECT_TRUE(vibrations.Vibrations.contains(type)) << Engine::EnumName(type);

    auto& difficulty = Load<Configs::DynamicDifficultyConfig>("configs/DynamicDifficultyConfig.json");
    EXPECT_FALSE(difficulty.Validate());
}

}  // namespace
