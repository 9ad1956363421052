/*
 * Lays text out as textured glyph quads, then emits them with an optional outline. Populate asks
 * ComputeLayout for the lines and the size, which in turn calls BreakLines for each size it tries.
 * The resulting quads are cached relative to the rectangle's corner, without colour, and each call
 * copies them with the current position and colours. Setters therefore only store values: the next
 * Populate compares its key and rebuilds when something that shapes the glyphs has changed.
 */
#include "engine/ui/text_label.h"

#include <algorithm>

#include "engine/core/log.h"

namespace Engine {

ENGINE_ENUM(TextAlignment) {
    ReflectEnum<TextAlignment>({{"UpperLeft", TextAlignment::UpperLeft},
                                {"UpperCenter", TextAlignment::UpperCenter},
                                {"UpperRight", TextAlignment::UpperRight},
                                {"MiddleLeft", TextAlignment::MiddleLeft},
                                {"MiddleCenter", TextAlignment::MiddleCenter},
                                {"MiddleRight", TextAlignment::MiddleRight},
                                {"LowerLeft", TextAlignment::LowerLeft},
                                {"LowerCenter", TextAlignment::LowerCenter},
                                {"LowerRight", TextAlignment::LowerRight}},
                               "Engine.UI.TextAlignment");
}

ENGINE_REFLECT(TextLabel, "Engine.UI.TextLabel") {
    r.Base<Graphic>()
        .Field("text", &TextLabel::_text)
        .Field("fontSize", &TextLabel::_fontSize)
        .Field("alignment", &TextLabel::_alignment)
        .Field("wrapping", &TextLabel::_wrapping)
        .Field("bestFit", &TextLabel::_bestFit)
        .Field("minFontSize", &TextLabel::_minFontSize)
        .Field("lineSpacing", &TextLabel::_lineSpacing)
        .Field("outlineWidth", &TextLabel::_outlineWidth)
        .Field("outlineColor", &TextLabel::_outlineColor)
        .Field("font", &TextLabel::_font);
}

TextLabel::TextLabel() { _color = Color::Black(); }

void TextLabel::SetFontSize(float size) {
    // Written as a negation so that NaN is refused too.
    if (!(size > 0)) throw ArgumentOutOfRangeError("size", "The font size must be positive.");
    _fontSize = size;
}

void TextLabel::SetMinFontSize(float size) {
    if (!(size > 0)) throw ArgumentOutOfRangeError("size", "The font size must be positive.");
    _minFontSize = size;
}

Font* TextLabel::GetFont() const {
    if (Font* f = _font.Get()) return f;
    return Font::Default();
}

// Splits at '\n' first, then wraps each paragraph by words. The result has at least one line: an
// empty text gives one empty line, and a trailing '\n' adds an empty last one.
std::vector<std::string> TextLabel::BreakLines(float size, float maxWidth) const {
    const Font& font = *GetFont();
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = _text.find('\n', start);
        const std::string para = _text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!_wrapping) {
            lines.push_back(para);
        } else {
            // Greedy by words; a word wider than the rectangle stays whole on its own line.
            std::string line;
            std::size_t i = 0;
            // The <= gives an empty paragraph one pass, and so its blank line. After the last
            // word, sp is the size and i becomes size + 1, which ends the loop.
            while (i <= para.size()) {
                std::size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                const std::string word = para.substr(i, sp - i);
                // Spaces at the start of a paragraph vanish, because an empty line is simply
                // replaced by the next word; repeated spaces inside a line are kept.
                const std::string candidate = line.empty() ? word : line + " " + word;
                if (!line.empty() && font.MeasureWidth(candidate, size) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = candidate;
                }
                i = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return lines;
}

TextLabel::Layout TextLabel::ComputeLayout(const Rect& rect) const {
    const Font& font = *GetFont();
    // A rectangle may have negative sizes; only their extent matters for fitting.
    const float w = std::fabs(rect.width), h = std::fabs(rect.height);
    auto measure = [&](float size) {
        Layout l;
        l.fontSize = size;
        l.lines = BreakLines(size, w);
        for (auto& line : l.lines) l.width = std::max(l.width, font.MeasureWidth(line, size));
        l.height = static_cast<float>(l.lines.size()) * font.LineHeight(size) * _lineSpacing;
        return l;
    };
    Layout l = measure(_fontSize);
    if (!_bestFit) return l;
    // Whole-pixel steps keep the search short and the result stable.
    for (float size = _fontSize; size >= _minFontSize; size -= 1) {
        l = measure(size);
        // The 0.01 margin absorbs float rounding. Width is tested even with wrapping on, as a
        // single long word can still stick out.
        if (l.width <= w + 0.01f && l.height <= h + 0.01f) return l;
    }
    // Reached when no tried size fits. From 12 with a minimum of 10.5, the loop tries 12 and 11,
    // and 10.5 is used here. A minimum above the font size skips the loop, and the smaller font
    // size wins.
    return measure(std::min(_minFontSize, _fontSize));
}

// Ignores wrapping and best fit and counts one line per '\n', so it needs no rectangle and can be
// used to choose one.
Vec2 TextLabel::PreferredSize() const {
    const Font& font = *GetFont();
    float width = 0;
    int lines = 1;
    std::size_t start = 0;
    while (true) {
        const std::size_t nl = _text.find('\n', start);
        width = std::max(width, font.MeasureWidth(std::string_view(_text).substr(start, nl == std::string::npos ? std::string::npos : nl - start), _fontSize));
        if (nl == std::string::npos) break;
        ++lines;
        start = nl + 1;
    }
    return {width, lines * font.LineHeight(_fontSize) * _lineSpacing};
}

void TextLabel::Populate(const Rect& rect, const Color& color, std::vector<LocalQuad>& out) {
    if (_text.empty()) return;
    Font* font = nullptr;
    try {
        font = GetFont();
    } catch (const Error& e) {
        // Populate can run every frame, so a missing font is logged once per label; the lookup
        // itself is still retried.
        if (!_fontErrorLogged) Log::Error(e.what(), this);
        _fontErrorLogged = true;
        return;
    }
    // Holds every input of the cached quads. Position, colour and outline are left out because
    // they are applied to the copies below; a new setting that moves or resizes glyphs must be
    // added to the key.
    CacheKey key{_text, _fontSize, _minFontSize, _lineSpacing, rect.width, rect.height, _alignment, _wrapping, _bestFit, font};
    if (!_cacheValid || !(key == _cacheKey)) {
        _cache.clear();
        const Rect r0{0, 0, rect.width, rect.height};
        const Layout l = ComputeLayout(r0);
        const float size = l.fontSize;
        // Glyph quads are measured at the font's bake size; this brings them to the chosen size.
        const float scale = size / font->BakeSize();
        const float lineHeight = font->LineHeight(size) * _lineSpacing;
        const int a = static_cast<int>(_alignment);
        // Relies on the enum's order, three columns per row: MiddleRight is 5, so column 2 and row
        // 1.
        const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
        // The y of the text block's upper edge, with y pointing up. In a rectangle 100 high, a
        // middle-aligned block of 40 starts at 70, leaving 30 above and below.
        const float top = row == 0 ? r0.height : row == 1 ? (r0.height + l.height) * 0.5f : l.height;
        // The height that line spacing adds is split evenly above and below each line.
        float baseline = top - font->Ascent(size) - (lineHeight - font->LineHeight(size)) * 0.5f;
        const Render::TextureId tex = font->AtlasTexture();
        for (const std::string& line : l.lines) {
            const auto cps = Font::DecodeUtf8(line);
            const float lineWidth = font->MeasureWidth(line, size);
            // Each line is aligned by its own width, not by that of the widest line.
            float pen = column == 0 ? 0 : column == 1 ? (r0.width - lineWidth) * 0.5f : r0.width - lineWidth;
            for (std::size_t i = 0; i < cps.size(); ++i) {
                const GlyphQuad& g = font->Glyph(cps[i]);
                // Glyphs without an area give no quad but still move the pen.
                if (g.x1 > g.x0 && g.y1 > g.y0) {
                    LocalQuad q;
                    const float x0 = pen + g.x0 * scale, x1 = pen + g.x1 * scale;
                    // Glyph y grows downwards from the baseline, so it is subtracted.
                    const float yTop = baseline - g.y0 * scale, yBottom = baseline - g.y1 * scale;
                    // Corners run lower left, upper left, upper right, lower right; the texture
                    // coordinates must keep the same order.
                    q.p[0] = {x0, yBottom}, q.p[1] = {x0, yTop}, q.p[2] = {x1, yTop}, q.p[3] = {x1, yBottom};
                    q.uv[0] = {g.u0, g.v1}, q.uv[1] = {g.u0, g.v0}, q.uv[2] = {g.u1, g.v0}, q.uv[3] = {g.u1, g.v1};
                    q.texture = tex;
                    _cache.push_back(q);
                }
                // The next code point lets the advance depend on the pair; 0 stands for the end of
                // the line.
                pen += font->Advance(cps[i], i + 1 < cps.size() ? cps[i + 1] : 0, size);
            }
            baseline -= lineHeight;
        }
        _cacheKey = std::move(key);
        _cacheValid = true;
    }
    if (_outlineWidth > 0 && _outlineColor.a > 0) {
        // Eight offset copies under the glyphs: a ring of the width around each stroke.
        constexpr float kD = 0.70710678f;
        // kD is 1/√2, so the diagonal copies lie as far out as the straight ones.
        static constexpr Vec2 kDirections[8] = {{1, 0}, {kD, kD}, {0, 1}, {-kD, kD}, {-1, 0}, {-kD, -kD}, {0, -1}, {kD, -kD}};
        const Color ring{_outlineColor.r, _outlineColor.g, _outlineColor.b, _outlineColor.a * color.a};
        for (const Vec2& d : kDirections) {
            const float dx = rect.x + d.x * _outlineWidth, dy = rect.y + d.y * _outlineWidth;
            // Copies by value, so the cache stays relative. With an outline, ten glyphs give 90
            // quads: 80 for the ring and 10 on top.
            for (LocalQuad q : _cache) {
                for (auto& p : q.p) p = {p.x + dx, p.y + dy};
                q.color = ring;
                out.push_back(q);
            }
        }
    }
    for (LocalQuad q : _cache) {
        for (auto& p : q.p) p = {p.x + rect.x, p.y + rect.y};
        q.color = color;
        out.push_back(q);
    }
}

}  // namespace Engine
