// The icon font: every icon the screens name has the codepoint the package's own list gives it and a
// glyph in the installed font; an icon without a glyph shows its letters and plate, and the content
// check names an unknown icon.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "engine/assets/content_validators.h"
#include "engine/core/world.h"
#include "engine/core/scene_object.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "game/screens/icon_font.h"
#include "game/screens/ui_icon.h"
#include "tests/support/engine_test.h"

namespace {

using namespace Oskerra::Quorrin::UI;

const char* const kPackageList = "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

// Parses the package's list into a map from name to codepoint and looks up each glyph of the table
// in it. Without the package there is nothing to compare with, so the test is skipped.
TEST(IconFontTable, EveryCodepointIsThePackagesOwn) {
    std::ifstream in(kPackageList);
    if (!in) GTEST_SKIP() << "fonts-material-design-icons-iconfont is not installed";
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, std::uint32_t> listed;
    // The regex iterators point into this string, so it must be a named variable that outlives the
    // loop.
    const std::string s = text.str();
    // Captures the quoted name and the hex digits after the colon: "pause": e034 is stored as
    // pause with 0xE034.
    const std::regex entry("\"([a-z0-9_]+)\":\\s*([0-9a-f]+)");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), entry); it != std::sregex_iterator(); ++it)
        listed[(*it)[1].str()] = static_cast<std::uint32_t>(std::stoul((*it)[2].str(), nullptr, 16));
    // Catches a list whose format no longer suits the pattern, before the lookups fail one by one
    // with a misleading message.
    ASSERT_GT(listed.size(), 1000u);
    for (const IconGlyph& g : IconFont::Glyphs()) {
        const auto found = listed.find(std::string(g.name));
        ASSERT_NE(found, listed.end()) << g.name;
        EXPECT_EQ(found->second, g.codepoint) << g.name;
    }
}

TEST(IconFontTable, TheInstalledFontHasEveryGlyph) {
    Engine::Font* font = IconFont::Get();
    if (!font) GTEST_SKIP() << "the Material Icons font is not installed";
    for (const IconGlyph& g : IconFont::Glyphs()) EXPECT_TRUE(font->HasGlyph(g.codepoint)) << g.name;
}

class UIIconTest : public Testing::EngineTest {
protected:
    // The label goes on the same object ahead of the icon and is kept in the member, so a test can
    // read the text and font the icon gave it. No frame is stepped: SetIcon() takes effect at
    // once.
    UIIcon& MakeIcon(const std::string& icon, const std::string& fallback) {
        Engine::SceneObject* o = World().CreateObject("Icon");
        o->AddComponent<Engine::RectTransform>();
        label = o->AddComponent<Engine::TextLabel>();
        auto* i = o->AddComponent<UIIcon>();
        i->SetIcon(icon, fallback);
        return *i;
    }
    Engine::TextLabel* label = nullptr;
};

TEST_F(UIIconTest, AnIconWithoutAGlyphShowsItsLettersInTheLabelsFont) {
    UIIcon& icon = MakeIcon("no_such_icon", "II");
    EXPECT_FALSE(icon.ShowsGlyph());
    EXPECT_EQ(label->Text(), "II");
    EXPECT_EQ(label->GetFont(), Engine::Font::Default());
}

TEST_F(UIIconTest, AKnownIconShowsItsGlyphWhenTheFontIsThere) {
    UIIcon& icon = MakeIcon("pause", "II");
    // On a machine without the font even a known icon must fall back to its letters, so this
    // branch still checks something instead of skipping.
    if (!IconFont::Get()) {
        EXPECT_FALSE(icon.ShowsGlyph());
        EXPECT_EQ(label->Text(), "II");
        return;
    }
    EXPECT_TRUE(icon.ShowsGlyph());
    EXPECT_EQ(label->Text(), IconFont::Utf8(0xE034));
    EXPECT_EQ(label->GetFont(), IconFont::Get());
}

TEST_F(UIIconTest, TheContentCheckNamesAnUnknownIcon) {
    // A misspelt name that is not in the glyph table; the validator is run directly on the
    // component, without loading a file.
    UIIcon& icon = MakeIcon("pauze", "II");
    Engine::ValidationContext v("ui/test.json");
    Engine::ContentValidators::Run(icon, v);
    ASSERT_EQ(v.Messages().size(), 1u);
    EXPECT_NE(v.Messages()[0].text.find("unknown icon \"pauze\""), std::string::npos) << v.Messages()[0].text;
}

TEST(IconFontUtf8, EncodesThePrivateUseArea) {
    // 0xE034 splits into the bits 1110, 000000 and 110100. With the UTF-8 prefixes 1110, 10 and 10
    // they become EE 80 B4. Codepoints below 0x80, such as 'A', stay a single byte.
    EXPECT_EQ(IconFont::Utf8(0xE034), "\xEE\x80\xB4");
    EXPECT_EQ(IconFont::Utf8('A'), "A");
    EXPECT_EQ(IconFont::Utf8(0x2192), "\u2192");
}

}  // namespace
