// Fonts through fontconfig and stb_truetype: metrics with kerning, wrapping, best fit, alignment.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/text_label.h"
#include "tests/engine/ui/ui_test.h"

using namespace Engine;

namespace {

// Checks fonts and labels against real glyph data, mostly through relations between measurements,
// so few expectations hang on exact glyph sizes. The font tests query the shared default font
// directly; the label tests build one label on a canvas, then ask it for a layout or for quads in
// a rectangle of their own, without running a frame. The font outlives any one Runtime while its
// atlas texture lives in a runtime's UI batch, so a Runtime must exist before atlas pixels are
// read.
TEST(FontTest, DefaultFontIsDejaVuSansWithAnAlphaAtlas) {
    Runtime runtime;  // the atlas is a texture of the runtime's UI batch
    Font* f = Font::Default();
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->FilePath().find("DejaVuSans"), std::string::npos) << f->FilePath();
    const auto* atlas = runtime.Service<Render::UiBatch>().Texture(f->AtlasTexture());
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->format, Render::TextureFormat::Alpha8);
    // An atlas that was allocated but never drawn into would pass the format check; one nearly
    // opaque pixel shows that glyphs were rasterised.
    EXPECT_TRUE(std::any_of(atlas->pixels.begin(), atlas->pixels.end(), [](std::uint8_t p) { return p > 200; }));
    EXPECT_EQ(Font::Default(), f);  // loaded once
    EXPECT_TRUE(f->HasGlyph('A'));
    EXPECT_TRUE(f->HasGlyph(0xE9));  // é
    // U+4E2D is a Chinese character outside this font, and the metrics test relies on its absence
    // to reach the '?' fallback.
    EXPECT_FALSE(f->HasGlyph(0x4E2D));
}

TEST(FontTest, EachRuntimeGetsTheAtlasInItsOwnBatch) {
    // Fetched before either runtime exists, so the font cannot be tied to one of them.
    Font* f = Font::Default();
    std::vector<std::uint8_t> firstPixels;
    {
        Runtime first;
        const auto* atlas = first.Service<Render::UiBatch>().Texture(f->AtlasTexture());
        ASSERT_NE(atlas, nullptr);
        // Copied out, because the batch that holds the atlas ends with this block.
        firstPixels = atlas->pixels;
    }
    Runtime second;
    Render::UiBatch& batch = second.Service<Render::UiBatch>();
    // The count has to be read before the atlas is asked for, since that request raises it to 1.
    EXPECT_EQ(batch.TextureCount(), 0u);  // nothing left from the first runtime
    const auto* atlas = batch.Texture(f->AtlasTexture());
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->pixels == firstPixels);
    EXPECT_EQ(batch.TextureCount(), 1u);
}

TEST(FontTest, MetricsScaleWithSizeAndIncludeKerning) {
    Font* f = Font::Default();
    EXPECT_NEAR(f->MeasureWidth("Hello", 40), 2 * f->MeasureWidth("Hello", 20), 1e-3f);
    EXPECT_GT(f->LineHeight(30), f->Ascent(30));
    EXPECT_GT(f->Descent(30), 0);
    // "AV" is kerned tighter than the two letters' own advances.
    const float apart = f->Advance('A', 0, 100) + f->Advance('V', 0, 100);
    // The margin of 1 at size 100 keeps a mere rounding difference from passing as kerning.
    EXPECT_LT(f->MeasureWidth("AV", 100), apart - 1);
    // Missing characters measure as '?'.
    EXPECT_FLOAT_EQ(f->MeasureWidth("\xE4\xB8\xAD", 50), f->MeasureWidth("?", 50));
    EXPECT_EQ(f->MeasureWidth("", 50), 0);
}

TEST(FontTest, DecodesUtf8AndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> want;
    };
    // The valid cases cover sequences of one to four bytes. For C3 A9 the payload bits are 3 and
    // 0x29, and 3 * 64 + 0x29 gives 0xE9. The literal after \xFF is split because 'b' would
    // otherwise be read as another hex digit of the escape.
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x80\xA6", {0x2026}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"a\xFF" "b", {'a', 0xFFFD, 'b'}},
        {"\xC3", {0xFFFD}},  // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(Font::DecodeUtf8(c.text), c.want) << c.text;
    EXPECT_THROW(Font::Get("/nonexistent/font.ttf"), KeyNotFoundError);
}

class TextLabelTest : public UiTesting::UiTest {
protected:
    TextLabel* label = nullptr;
    void SetUp() override {
        SceneObject* canvas = MakeCanvas();
        label = MakeElement("Label", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200})->AddComponent<TextLabel>();
    }
    // Starts from an empty vector on each call, so the quad count covers this rectangle alone.
    std::vector<LocalQuad> Quads(const Rect& r) {
        std::vector<LocalQuad> out;
        label->Populate(r, Color::White(), out);
        return out;
    }
};

TEST_F(TextLabelTest, WrapsBetweenWordsToStayInsideTheWidth) {
    label->SetText("one two three four five six seven");
    label->SetFontSize(40);
    const Rect r{0, 0, 300, 400};
    auto l = label->ComputeLayout(r);
    ASSERT_GT(l.lines.size(), 1u);
    EXPECT_LE(l.width, 300);
    std::string joined;
    for (auto& line : l.lines) joined += (joined.empty() ? "" : " ") + line;
    // Joining the lines with single spaces restores the text, so wrapping lost or split no word.
    EXPECT_EQ(joined, label->Text());
    label->SetWrapping(false);
    EXPECT_EQ(label->ComputeLayout(r).lines.size(), 1u);
    label->SetText("a\nb\n");
    // Explicit newlines still break lines with wrapping off, and a trailing one leaves an empty
    // last line.
    EXPECT_EQ(label->ComputeLayout(r).lines, (std::vector<std::string>{"a", "b", ""}));
}

TEST_F(TextLabelTest, BestFitShrinksUntilTheTextFits) {
    label->SetText("A rather long sentence that cannot fit");
    label->SetFontSize(80);
    label->SetWrapping(false);
    const Rect r{0, 0, 400, 100};
    EXPECT_EQ(label->ComputeLayout(r).fontSize, 80);
    label->SetBestFit(true);
    label->SetMinFontSize(8);
    auto l = label->ComputeLayout(r);
    EXPECT_LT(l.fontSize, 80);
    EXPECT_LE(l.width, 400.01f);
    EXPECT_GT(label->GetFont()->MeasureWidth(label->Text(), l.fontSize + 1), 400);  // the largest size that fits
    label->SetMinFontSize(30);
    EXPECT_EQ(label->ComputeLayout(r).fontSize, 30);  // never below the minimum, even when too wide
    EXPECT_THROW(label->SetFontSize(0), ArgumentOutOfRangeError);
}

TEST_F(TextLabelTest, AlignmentPlacesTheGlyphsInTheRectangle) {
    label->SetText("Hi");
    label->SetFontSize(40);
    // Centred on the origin with y pointing up: x runs -200..200 and y -100..100, so the upper row
    // has positive y.
    const Rect r{-200, -100, 400, 200};
    struct Case {
        TextAlignment a;
        int column, row;  // 0 left/top, 1 centre, 2 right/bottom
    };
    const Case cases[] = {{TextAlignment::UpperLeft, 0, 0}, {TextAlignment::MiddleCenter, 1, 1}, {TextAlignment::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        label->SetAlignment(c.a);
        auto quads = Quads(r);
        ASSERT_EQ(quads.size(), 2u);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        for (auto& q : quads)
            for (auto& p : q.p) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        // For glyphs spanning 30 units, the expected centre is -185 on the left, 0 in the middle
        // and 185 on the right.
        const float wantX = c.column == 0 ? -200 + (x1 - x0) / 2 : c.column == 1 ? 0 : 200 - (x1 - x0) / 2;
        // The tolerance leaves room for the blank space a glyph carries beside its ink.
        EXPECT_NEAR(cx, wantX, 6) << static_cast<int>(c.a);
        if (c.row == 0) EXPECT_GT(cy, 50);
        if (c.row == 1) EXPECT_NEAR(cy, 0, 10);
        if (c.row == 2) EXPECT_LT(cy, -50);
        EXPECT_EQ(quads[0].texture, label->GetFont()->AtlasTexture());
    }
}

}  // namespace
