/*
 * Tests text from UTF-8 bytes to placed glyph quads: font coverage, decoding, line breaking,
 * alignment in a box, and TextMesh in local units. Most position checks reduce the quads to one
 * bounding box and compare its edges, with Y growing upward. Expected sizes come from the font's
 * own line height or a measured word where possible, so they do not depend on exact glyph shapes.
 */
#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/text_layout.h"
#include "engine/render/text_mesh.h"
#include "engine/core/world.h"

namespace engine {
namespace {

struct Box {
    // Starts inside out, so the first quad replaces both corners. Without quads it stays inverted,
    // which no real text can match.
    vec2 min{1e9f}, max{-1e9f};
};

Box bounds_of(const TextLayout& l) {
    Box b;
    for (auto& q : l.quads) {
        b.min = glm::min(b.min, q.min);
        b.max = glm::max(b.max, q.max);
    }
    return b;
}

TEST(Font, covers_latin_and_arabic_presentation_forms) {
    Font& f = Font::ui();
    // The glyph checks below mean nothing without a font, so the test ends here if loading failed.
    ASSERT_TRUE(f.loaded());
    // Latin, Arabic presentation forms A (U+FB50-U+FDFF) and B (U+FE70-U+FEFF).
    for (char32_t cp : {U'A', U'z', U'7', U'\uFB56', U'\uFB8A', U'\uFE8D', U'\uFEDF', U'\uFEFB'})
        EXPECT_TRUE(f.has_glyph(cp)) << std::hex << static_cast<unsigned>(cp);
    const Glyph& g = f.glyph(U'\uFEDF', 32);
    EXPECT_TRUE(g.present);
    EXPECT_GT(g.size.x, 0.f);
    EXPECT_GT(g.advance, 0.f);
}

struct AlignCase {
    TextAlignment alignment;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
};

class Alignment : public ::testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, places_the_text_at_its_side_of_the_box) {
    const AlignCase& c = GetParam();
    const vec2 box{400.f, 200.f};
    TextLayout l = layout_text(Font::ui(), "Wave 3", 30, box, c.alignment, true);
    // The text must fit on one line, since the row checks below measure against a single line
    // height.
    ASSERT_EQ(l.lines.size(), 1u);
    Box b = bounds_of(l);
    const float slack = 6.f;  // side bearings and the space between baseline and descent
    if (c.column == 0) {
        EXPECT_NEAR(b.min.x, 0.f, slack);
    }
    if (c.column == 1) {
        EXPECT_NEAR((b.min.x + b.max.x) * 0.5f, box.x * 0.5f, slack);
    }
    if (c.column == 2) {
        EXPECT_NEAR(b.max.x, box.x, slack);
    }
    float line = Font::ui().line_height(30);
    if (c.row == 0) {
        // The top of the text lies within one line of the top of the box, which is at the larger
        // Y.
        EXPECT_GT(b.max.y, box.y - line);
    }
    if (c.row == 1) {
        // Letters do not fill their line evenly, so the middle may be off by a quarter of a line.
        EXPECT_NEAR((b.min.y + b.max.y) * 0.5f, box.y * 0.5f, line * 0.25f);
    }
    if (c.row == 2) {
        EXPECT_LT(b.min.y, line);
    }
    // Whatever the alignment, the text may pass the top or bottom of the box by one unit at most.
    EXPECT_LE(b.max.y, box.y + 1.f);
    EXPECT_GE(b.min.y, -1.f);
}

const AlignCase kAlignments[] = {
    {TextAlignment::upper_left, 0, 0},  {TextAlignment::upper_center, 1, 0},  {TextAlignment::upper_right, 2, 0},
    {TextAlignment::middle_left, 0, 1}, {TextAlignment::middle_center, 1, 1}, {TextAlignment::middle_right, 2, 1},
    {TextAlignment::lower_left, 0, 2},  {TextAlignment::lower_center, 1, 2},  {TextAlignment::lower_right, 2, 2},
};
INSTANTIATE_TEST_SUITE_P(All, Alignment, ::testing::ValuesIn(kAlignments), [](const auto& info) {
    // The enum value is the index into the names, so the names have to stay in the order of the
    // enum.
    return std::string(EnumNames<TextAlignment>::names[static_cast<int>(info.param.alignment)]);
});

TEST(TextLayout, wraps_at_spaces_and_breaks_at_newlines) {
    Font& f = Font::ui();
    // Measuring the word keeps the test independent of the font: 1.5 words of width has room for
    // one and never for two.
    float word = layout_text(f, "kills", 24, {1000.f, 100.f}, TextAlignment::upper_left, true).size.x;
    // Room for one word a line.
    TextLayout wrapped = layout_text(f, "kills kills kills", 24, {word * 1.5f, 100.f}, TextAlignment::upper_left, true);
    // The space at each break is dropped and does not trail on the line.
    EXPECT_EQ(wrapped.lines, (std::vector<std::string>{"kills", "kills", "kills"}));
    TextLayout unwrapped = layout_text(f, "kills kills kills", 24, {word * 1.5f, 100.f}, TextAlignment::upper_left, false);
    EXPECT_EQ(unwrapped.lines.size(), 1u);
    TextLayout broken = layout_text(f, "a\nb\r\n\nc", 24, {500.f, 100.f}, TextAlignment::upper_left, true);
    // A carriage return with a newline counts as one break, and the blank line is kept as an empty
    // string.
    EXPECT_EQ(broken.lines, (std::vector<std::string>{"a", "b", "", "c"}));
    // The empty line takes up height too, so there are four lines and not three.
    EXPECT_NEAR(broken.size.y, 4.f * f.line_height(24), 1e-3f);
    // Each line is lower than the one before.
    ASSERT_EQ(wrapped.quads.size(), 15u);
    // Spaces add no quads, so each line owns five and the lines begin at 0, 5 and 10.
    EXPECT_GT(wrapped.quads[0].min.y, wrapped.quads[5].min.y);
    EXPECT_GT(wrapped.quads[5].min.y, wrapped.quads[10].min.y);
}

TEST(TextLayout, decodes_utf8_and_replaces_broken_bytes) {
    EXPECT_EQ(decode_utf8("A\xC3\xA9\xEF\xBB\x8D"), std::u32string(U"A\u00E9\uFECD"));
    // The literal is split because a hex escape would also swallow the letter a. 0xFF cannot start
    // a character and the final 0xC3 lacks its second byte, so each becomes one U+FFFD.
    EXPECT_EQ(decode_utf8("\xFF" "a\xC3"), std::u32string(U"\uFFFDa\uFFFD"));
    // Arabic presentation forms lay out with a glyph each.
    TextLayout l = layout_text(Font::ui(), "\xEF\xBB\x8B\xEF\xBB\xA3\xEF\xBA\x8E", 28, {300.f, 60.f},
                               TextAlignment::middle_center, true);
    // Nine bytes decode to three characters of three bytes each.
    EXPECT_EQ(l.quads.size(), 3u);
}

TEST(TextMesh, anchors_its_text_at_the_origin_and_scales_with_character_size) {
    World w;
    auto* t = w.create_object("sign")->add_component<TextMesh>();
    t->text = "HQ";
    t->font_size = 10;
    t->anchor = TextAlignment::middle_center;
    auto box = [](const std::vector<GlyphQuad>& quads) {
        Box b;
        for (auto& q : quads) {
            b.min = glm::min(b.min, q.min);
            b.max = glm::max(b.max, q.max);
        }
        return b;
    };
    Box centred = box(t->local_quads());
    // The edges add up to 0 when the text is centred on the origin. The slack allows for uneven
    // space beside the letters.
    EXPECT_NEAR(centred.min.x + centred.max.x, 0.f, 0.05f);
    // A line is about character_size x font_size / 10 units high.
    EXPECT_GT(centred.max.y - centred.min.y, 0.5f);
    // With font size 10 a line is about 1 unit high, and capitals fill only part of it.
    EXPECT_LT(centred.max.y - centred.min.y, 1.f);
    t->character_size = 3.f;
    Box bigger = box(t->local_quads());
    EXPECT_NEAR(bigger.max.x - bigger.min.x, 3.f * (centred.max.x - centred.min.x), 1e-3f);
    t->anchor = TextAlignment::lower_left;
    Box corner = box(t->local_quads());
    // Anchoring at the lower left puts the text to the right of the origin and above it.
    EXPECT_GE(corner.min.x, -0.01f);
    EXPECT_GE(corner.min.y, -0.5f);  // descent only
}

}  // namespace
}  // namespace engine
