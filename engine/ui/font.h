#pragma once
// A TrueType font found through fontconfig and rasterised once into an Alpha8 glyph atlas of the UI
// batch (printable ASCII, Latin-1, a few punctuation marks and arrows, plus any characters the caller
// asks for, such as an icon font's glyphs in the Private Use Area; other characters draw as '?').
// Metrics come from the font itself, with kerning, at any pixel size; glyph quads are the atlas
// glyphs scaled to the size. Fonts are process-wide and never unloaded; the atlas pixels are kept
// with the font and become a texture of each runtime's UI batch when that runtime first asks.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/render/ui_batch.h"

namespace Engine {

/// One atlas glyph at the bake size: its box relative to the pen on the baseline (pixels, y down as
/// in the atlas) and its texture coordinates (v grows down the atlas).
struct GlyphQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

class Font : public Object {
    ENGINE_REFLECTED(Font)
public:
    Font();
    ~Font() override;

    /// The process-wide font of a family name ("DejaVu Sans") or a .ttf path, loaded on first use.
    /// Throws KeyNotFoundError when fontconfig finds no file, ParseError when the file is no font.
    static Font* Get(const std::string& familyOrPath);
    /// The font of a family or path whose atlas also holds `extra` characters (those the font has).
    /// Loaded once per name and set of characters; throws as Get(familyOrPath) does.
    static Font* Get(const std::string& familyOrPath, const std::vector<std::uint32_t>& extra);
    /// DejaVu Sans.
    static Font* Default();
    /// The file fontconfig matches for a family; empty when it finds none.
    static std::string FindFontFile(const std::string& family);
    /// The file of exactly this family; empty when fontconfig would substitute another family
    /// (it always matches something) or the match is no TrueType/OpenType file.
    static std::string FindFamilyFile(const std::string& family);

    const std::string& Family() const { return _family; }
    const std::string& FilePath() const { return _path; }
    /// The atlas texture in the current runtime's UI batch (made there on the first call).
    Render::TextureId AtlasTexture() const;
    /// The pixel height the atlas was rasterised at.
    float BakeSize() const { return _bakeSize; }

    /// Distance from the baseline up to the top of the tallest glyphs, at `size` pixels.
    float Ascent(float size) const;
    /// Distance from the baseline down (positive), at `size` pixels.
    float Descent(float size) const;
    /// Baseline to baseline, at `size` pixels.
    float LineHeight(float size) const;
    /// Horizontal advance from `codepoint` to `next` (0: none), kerning included.
    float Advance(std::uint32_t codepoint, std::uint32_t next, float size) const;
    /// Width of one line of UTF-8 text at `size` pixels.
    float MeasureWidth(std::string_view utf8, float size) const;
    /// The atlas glyph of a character ('?' for characters the atlas lacks).
    const GlyphQuad& Glyph(std::uint32_t codepoint) const;
    /// True when the atlas has the character.
    bool HasGlyph(std::uint32_t codepoint) const;

    /// Decodes UTF-8; invalid bytes become U+FFFD.
    static std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

private:
    void LoadFile(const std::string& path, const std::vector<std::uint32_t>& extra);
    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _family;
    std::string _path;
    float _bakeSize = 48;
};

}  // namespace Engine
