#pragma once
// A text in a rectangle: font size in canvas units, alignment in nine positions, optional word
// wrapping and best-fit shrinking (from the font size down to the minimum size until the text fits).
// Glyphs come from the font's atlas; the layout is cached until the text, the size or the settings change.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflected.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace Engine {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
ENGINE_REFLECTED_ENUM(TextAlignment)

class TextLabel : public Graphic {
    ENGINE_REFLECTED(TextLabel)
public:
    TextLabel();
    /// UTF-8; '\n' starts a new line.
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// Pixels of the canvas (the largest size when best fit is on); must be positive.
    float FontSize() const { return _fontSize; }
    void SetFontSize(float size);
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }
    /// Breaks lines between words to stay inside the rectangle's width.
    bool Wrapping() const { return _wrapping; }
    void SetWrapping(bool v) { _wrapping = v; }
    /// Shrinks the size, not below the minimum, until the text fits the rectangle.
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool v) { _bestFit = v; }
    float MinFontSize() const { return _minFontSize; }
    void SetMinFontSize(float size);
    /// Multiplies the font's line height.
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s) { _lineSpacing = s; }
    /// An outline around every glyph, `OutlineWidth` canvas units wide, in its own colour (multiplied
    /// by the label's alpha); 0 draws none. Keeps a text readable over any background.
    float OutlineWidth() const { return _outlineWidth; }
    void SetOutlineWidth(float width) { _outlineWidth = width < 0 ? 0 : width; }
    const Color& OutlineColor() const { return _outlineColor; }
    void SetOutlineColor(const Color& c) { _outlineColor = c; }
    /// The font (DejaVu Sans when none is set).
    Font* GetFont() const;
    void SetFont(Font* font) { _font = font; }

    /// The layout for a rectangle: lines, the size chosen by best fit, the widest line.
    struct Layout {
        std::vector<std::string> lines;
        float fontSize = 0;
        float width = 0;   ///< of the widest line
        float height = 0;  ///< of all lines
    };
    Layout ComputeLayout(const Rect& rect) const;
    /// Width and height of the text on one line per paragraph at the font size (no wrapping).
    Vec2 PreferredSize() const;

    void Populate(const Rect& rect, const Color& color, std::vector<LocalQuad>& out) override;

private:
    std::vector<std::string> BreakLines(float size, float maxWidth) const;

    std::string _text;
    float _fontSize = 36;
    TextAlignment _alignment = TextAlignment::UpperLeft;
    bool _wrapping = true;
    bool _bestFit = false;
    float _minFontSize = 10;
    float _lineSpacing = 1;
    float _outlineWidth = 0;
    Color _outlineColor{0, 0, 0, 1};
    Handle<Font> _font;

    // Cached quads relative to the rectangle's lower-left corner.
    struct CacheKey {
        std::string text;
        float fontSize, minSize, spacing, w, h;
        TextAlignment alignment;
        bool wrapping, bestFit;
        const Font* font;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey _cacheKey{};
    bool _cacheValid = false;
    bool _fontErrorLogged = false;
    std::vector<LocalQuad> _cache;
};

}  // namespace Engine
