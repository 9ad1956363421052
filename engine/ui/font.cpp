/*
 * Loads a font file into memory, rasterises a fixed set of characters into one coverage atlas and
 * answers layout questions from the font's own metrics. Get is the way in: it looks up its cache,
 * resolves a family name through fontconfig and runs LoadFile, which must succeed before the font
 * is stored. After that the glyph boxes and pixels stay unchanged, and queries add just to the
 * glyph index cache. Glyph boxes are at the bake size, while the metric methods scale to the size
 * they are given.
 */
#include "engine/ui/font.h"

#include <fontconfig/fontconfig.h>
#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <unordered_map>

#include "engine/core/errors.h"

namespace Engine {

ENGINE_REFLECT(Font, "Engine.UI.Font") { r.Field("family", &Font::_family); }

namespace {
constexpr int kAtlasSize = 1024;
// A run of count characters from first on: {32, 95} is 32 to 126 and {0x2190, 4} is 0x2190 to
// 0x2193.
struct Range {
    std::uint32_t first, count;
};
// Printable ASCII, Latin-1, en/em dash, quotes, bullet, ellipsis, the four arrows, multiplication
// sign in Latin-1.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2013, 2}, {0x2018, 2}, {0x201C, 2}, {0x2022, 1}, {0x2026, 1}, {0x2190, 4}};
}  // namespace

struct Font::Impl {
    // The whole font file. info points into these bytes, so they must stay in place and unchanged
    // while the font is in use.
    std::vector<unsigned char> data;
    std::vector<std::uint8_t> atlas;  // kAtlasSize x kAtlasSize coverage, copied into each runtime's batch
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    std::unordered_map<std::uint32_t, GlyphQuad> glyphs;
    std::unordered_map<std::uint32_t, int> glyphIndex;  // codepoint -> font glyph, cached
    // A copy of the box of '?', or an empty box when the font has none.
    GlyphQuad fallback;
    // A character the font lacks gives index 0, which is cached like any other result.
    int GlyphIndexOf(std::uint32_t cp) {
        auto it = glyphIndex.find(cp);
        if (it != glyphIndex.end()) return it->second;
        int g = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        glyphIndex.emplace(cp, g);
        return g;
    }
};

Font::Font() : _impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete; the unique_ptr in the header could not destroy it.
Font::~Font() = default;

std::string Font::FindFontFile(const std::string& family) {
    std::string path;
    // Each call loads the fontconfig configuration anew, which is slow; Get avoids repeats by
    // keeping the loaded fonts.
    FcConfig* cfg = FcInitLoadConfigAndFonts();
    if (!cfg) return path;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pat) {
        FcConfigSubstitute(cfg, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcPattern* match = FcFontMatch(cfg, pat, &result);
        FcChar8* file = nullptr;
        // The file name belongs to the match pattern, so it is copied before the pattern is
        // destroyed.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) path = reinterpret_cast<const char*>(file);
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(cfg);
    return path;
}

std::string Font::FindFamilyFile(const std::string& family) {
    std::string path;
    FcConfig* cfg = FcInitLoadConfigAndFonts();
    if (!cfg) return path;
    if (FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()))) {
        FcConfigSubstitute(cfg, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult result;
        FcPattern* match = FcFontMatch(cfg, pat, &result);
        FcChar8* matched = nullptr;
        FcChar8* file = nullptr;
        // The matched family must equal the whole requested string apart from case: "dejavu sans"
        // passes, while a name with a style suffix such as "DejaVu Sans:bold" gives an empty path.
        if (match && FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch && matched &&
            FcStrCmpIgnoreCase(matched, reinterpret_cast<const FcChar8*>(family.c_str())) == 0 &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            const std::string found = reinterpret_cast<const char*>(file);
            // A family may also be installed as web fonts, which the rasteriser cannot read.
            const auto dot = found.rfind('.');
            const std::string ext = dot == std::string::npos ? "" : found.substr(dot);
            if (ext == ".ttf" || ext == ".otf" || ext == ".TTF" || ext == ".OTF") path = found;
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pat);
    }
    FcConfigDestroy(cfg);
    return path;
}

Font* Font::Get(const std::string& familyOrPath) { return Get(familyOrPath, {}); }

Font* Font::Get(const std::string& familyOrPath, const std::vector<std::uint32_t>& extra) {
    static std::mutex mutex;
    // Never destroyed: fonts outlive every runtime and must not depend on static destruction order.
    static auto& fonts = *new std::map<std::string, std::unique_ptr<Font>>();
    // Held through the load as well, so two threads asking for the same new font load it once.
    std::lock_guard lock(mutex);
    std::string key = familyOrPath;
    // Characters 9731 and 9733 turn "DejaVu Sans" into "DejaVu Sans|9731|9733". Another order of
    // the same characters is another key.
    for (std::uint32_t cp : extra) key += "|" + std::to_string(cp);
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second.get();
    // A slash marks a path; a bare file name such as "icons.ttf" is looked up as a family name.
    const bool isPath = familyOrPath.find('/') != std::string::npos;
    const std::string path = isPath ? familyOrPath : FindFontFile(familyOrPath);
    if (path.empty()) throw KeyNotFoundError("No font file found for '" + familyOrPath + "' (is fontconfig installed and fonts-dejavu-core present?).");
    auto font = std::make_unique<Font>();
    font->_family = familyOrPath;
    font->SetName(familyOrPath);
    font->LoadFile(path, extra);
    Font* raw = font.get();
    // Stored after a successful load, so a font that threw leaves no entry and the next call tries
    // again. The map holds pointers, so raw stays valid as more fonts are added.
    fonts.emplace(std::move(key), std::move(font));
    return raw;
}

Font* Font::Default() { return Get("DejaVu Sans"); }

void Font::LoadFile(const std::string& path, const std::vector<std::uint32_t>& extra) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw KeyNotFoundError("Cannot open font file " + path + ".");
    Impl& f = *_impl;
    f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(f.data.data(), 0);
    if (f.data.empty() || offset < 0 || !stbtt_InitFont(&f.info, f.data.data(), offset)) throw ParseError(path + " is not a TrueType font.");
    _path = path;
    // These are unscaled font units, and descent is normally negative, hence the signs in Descent
    // and LineHeight.
    stbtt_GetFontVMetrics(&f.info, &f.ascent, &f.descent, &f.lineGap);

    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    stbtt_pack_context pc;
    if (!stbtt_PackBegin(&pc, pixels.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) throw InvalidOperationError("Cannot start the glyph atlas.");
    // Glyphs take twice the texels each way, for smoother edges when scaled. The packed offsets
    // are still in bake-size pixels, so the boxes need no correction.
    stbtt_PackSetOversampling(&pc, 2, 2);
    // Only characters the font has are packed: an icon font has none of the text ranges, and packing
    // its missing-glyph box for each of them would fill the atlas.
    std::vector<int> codepoints;
    for (const Range& r : kRanges)
        for (std::uint32_t k = 0; k < r.count; ++k) codepoints.push_back(static_cast<int>(r.first + k));
    for (std::uint32_t cp : extra) codepoints.push_back(static_cast<int>(cp));
    // The space stays even if the font has no glyph for it, so HasGlyph accepts it and text does
    // not show '?' between words.
    std::erase_if(codepoints, [&f](int cp) { return cp != ' ' && stbtt_FindGlyphIndex(&f.info, cp) == 0; });
    // Sorted first because unique removes just neighbouring duplicates; extra may repeat
    // characters of the built-in ranges.
    std::sort(codepoints.begin(), codepoints.end());
    codepoints.erase(std::unique(codepoints.begin(), codepoints.end()), codepoints.end());
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    range.font_size = _bakeSize;
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();
    const int ok = stbtt_PackFontRanges(&pc, f.data.data(), 0, &range, 1);
    // Ends the packing before the result is checked, so its working memory is freed on failure
    // too.
    stbtt_PackEnd(&pc);
    if (!ok) throw InvalidOperationError("The glyph atlas of " + path + " is too small.");
    const float inv = 1.0f / kAtlasSize;
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        const auto cp = static_cast<std::uint32_t>(codepoints[i]);
        const int g = stbtt_FindGlyphIndex(&f.info, codepoints[i]);
        // Packing fills packed in the order of codepoints, so the same index fits both. Texel
        // positions become 0 to 1 coordinates: 512 in the 1024 atlas is 0.5.
        const stbtt_packedchar& c = packed[i];
        // Blank glyphs (spaces) keep an empty box so that they produce no quad.
        f.glyphs[cp] = cp == ' ' || stbtt_IsGlyphEmpty(&f.info, g) ? GlyphQuad{}
                                                       : GlyphQuad{c.xoff, c.yoff, c.xoff2, c.yoff2, c.x0 * inv, c.y0 * inv, c.x1 * inv, c.y1 * inv};
    }
    // For an icon font without '?', unknown characters therefore draw nothing.
    f.fallback = f.glyphs.count('?') ? f.glyphs['?'] : GlyphQuad{};
    f.atlas = std::move(pixels);
}

Render::TextureId Font::AtlasTexture() const {
    // The font's address is the key, which works because fonts from Get are never freed and so no
    // address is reused.
    return Render::UiBatch::Current().TextureFor(this, kAtlasSize, kAtlasSize, Render::TextureFormat::Alpha8, _impl->atlas.data());
}

// The scale makes ascent minus descent equal to size. With 1900, -500 and a line gap of 100, size
// 24 gives a scale of 0.01: ascent 19, descent 5, line height 25.
float Font::Ascent(float size) const { return _impl->ascent * stbtt_ScaleForPixelHeight(&_impl->info, size); }
float Font::Descent(float size) const { return -_impl->descent * stbtt_ScaleForPixelHeight(&_impl->info, size); }
float Font::LineHeight(float size) const {
    return (_impl->ascent - _impl->descent + _impl->lineGap) * stbtt_ScaleForPixelHeight(&_impl->info, size);
}

// True for blank characters as well, whose box is empty.
bool Font::HasGlyph(std::uint32_t cp) const { return _impl->glyphs.count(cp) != 0; }

const GlyphQuad& Font::Glyph(std::uint32_t cp) const {
    auto it = _impl->glyphs.find(cp);
    return it == _impl->glyphs.end() ? _impl->fallback : it->second;
}

float Font::Advance(std::uint32_t cp, std::uint32_t next, float size) const {
    Impl& f = *_impl;
    // Characters without an atlas glyph are drawn and measured as '?'.
    if (!HasGlyph(cp)) cp = '?';
    // Kerning uses the pair as drawn, so a missing neighbour is replaced too; 0 means no neighbour
    // and no kerning.
    if (next && !HasGlyph(next)) next = '?';
    const int g = f.GlyphIndexOf(cp);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&f.info, g, &advance, &bearing);
    int kern = next ? stbtt_GetGlyphKernAdvance(&f.info, g, f.GlyphIndexOf(next)) : 0;
    return (advance + kern) * stbtt_ScaleForPixelHeight(&f.info, size);
}

float Font::MeasureWidth(std::string_view utf8, float size) const {
    const auto cps = DecodeUtf8(utf8);
    float w = 0;
    // Each step includes the kerning to the next character, and the last has none. A line break is
    // in none of the built-in ranges and would normally measure as '?', so text should be split
    // into lines first.
    for (std::size_t i = 0; i < cps.size(); ++i) w += Advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, size);
    return w;
}

std::vector<std::uint32_t> Font::DecodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    // Each byte gives at most one character, so the output never has to grow.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes that must follow; -1 marks a byte that cannot
        // start a character.
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (n < 0) { out.push_back(0xFFFD); ++i; continue; }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for n of 1, 2 or 3.
        // E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
        std::uint32_t cp = n == 0 ? b : (b & (0x3F >> n));
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) { ok = false; break; }
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // Skips one byte and not the whole sequence, so a good character after a broken start
        // survives: E2 41 gives U+FFFD and then 'A'.
        if (!ok) { out.push_back(0xFFFD); ++i; continue; }
        out.push_back(cp);
        i += n + 1;
    }
    return out;
}

}  // namespace Engine
