#pragma once
// The icon font of the screens: Material Icons from the Debian package
// fonts-material-design-icons-iconfont, found through fontconfig by its family name. The glyphs live
// in the Private Use Area; the codepoints below come from the package's own list
// (/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss), by the names used there.
// Without the font the screens fall back to letters (UIIcon), so headless runs and tests never
// depend on it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine { class Font; }

namespace Oskerra::Quorrin::UI {

struct IconGlyph {
    std::string_view name;     ///< the name in the package's codepoint list
    std::uint32_t codepoint;
};

class IconFont {
public:
    static constexpr const char* kFamily = "Material Icons";
    /// Every icon the screens use.
    static const std::vector<IconGlyph>& Glyphs();
    /// The codepoint of a named icon; empty for a name not in Glyphs().
    static std::optional<std::uint32_t> Codepoint(std::string_view name);
    /// The font with every icon of Glyphs() in its atlas, loaded on first use; null when the family
    /// is not installed or cannot be read (said once in the log).
    static Engine::Font* Get();
    /// UTF-8 of one codepoint.
    static std::string Utf8(std::uint32_t codepoint);
};

}  // namespace Oskerra::Quorrin::UI
