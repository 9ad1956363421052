/*
 * Maps icon names to codepoints and loads the font that draws them. One table feeds both:
 * Codepoint searches it by name, and Get passes its codepoints to the font loader. Utf8 then turns
 * a codepoint into text a label can show.
 */
#include "game/screens/icon_font.h"

#include <mutex>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/ui/font.h"

namespace Oskerra::Quorrin::UI {

const std::vector<IconGlyph>& IconFont::Glyphs() {
    // An icon added here can be looked up and is also requested from the font. The names are views
    // of string literals, so they stay valid for the whole run.
    static const std::vector<IconGlyph> glyphs = {
        {"menu", 0xE5D2},           {"pause", 0xE034},          {"play_arrow", 0xE037},    {"expand_less", 0xE5CE},
        {"expand_more", 0xE5CF},    {"fast_rewind", 0xE020},    {"fast_forward", 0xE01F},  {"settings", 0xE8B8},
        {"volume_up", 0xE050},      {"vibration", 0xE62D},      {"star", 0xE838},          {"favorite", 0xE87D},
        {"paid", 0xF041},           {"diamond", 0xEAD5},        {"arrow_downward", 0xE5DB}, {"arrow_upward", 0xE5D8},
        {"waves", 0xE176},          {"gps_fixed", 0xE1B3},      {"timer", 0xE425},         {"emoji_events", 0xEA23},
        {"close", 0xE5CD},          {"leaderboard", 0xF20C},    {"music_note", 0xE405},    {"graphic_eq", 0xE1B8},
        {"contrast", 0xEB37},
    };
    return glyphs;
}

std::optional<std::uint32_t> IconFont::Codepoint(std::string_view name) {
    for (const IconGlyph& g : Glyphs())
        if (g.name == name) return g.codepoint;
    return std::nullopt;
}

Engine::Font* IconFont::Get() {
    static std::once_flag once;
    static Engine::Font* font = nullptr;
    // The lookup runs once per process, and a failure is remembered as well: after one of the
    // handled failures font stays null, and later calls return null without searching or logging
    // again.
    std::call_once(once, [] {
        const std::string file = Engine::Font::FindFamilyFile(kFamily);
        if (file.empty()) {
            Engine::Log::Info(std::string("[IconFont]: the font \"") + kFamily +
                                 "\" is not installed (Debian package fonts-material-design-icons-iconfont); icons show as letters.");
            return;
        }
        std::vector<std::uint32_t> codepoints;
        for (const IconGlyph& g : Glyphs()) codepoints.push_back(g.codepoint);
        try {
            font = Engine::Font::Get(file, codepoints);
        } catch (const Engine::Error& e) {
            // Catching the error here lets call_once count as done; an exception that escaped
            // would make the next Get try again.
            Engine::Log::Info(std::string("[IconFont]: ") + e.what() + " Icons show as letters.");
        }
    });
    return font;
}

// The size of the codepoint picks one to four bytes; the lead byte carries the top bits and each
// following byte six more. The icons of Glyphs() take the three-byte branch: 0xE5D2 gives 0xEE,
// 0x97, 0x92.
std::string IconFont::Utf8(std::uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

}  // namespace Oskerra::Quorrin::UI
