// Arabic typed in logical order comes out joined and in display order.
#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/ui/text.h"
#include "engine/ui/text_shaping.h"

using namespace engine;

namespace {

std::string utf8(std::u32string_view cps) {
    std::string s;
    for (char32_t c : cps) append_utf8(s, c);
    return s;
}

struct ShapeCase {
    std::u32string logical;
    std::u32string display;
};

// Presentation forms worked out letter by letter: marhaba is meem initial, reh
// final, hah initial (reh does not join forward), beh medial, alef final.
const ShapeCase kShapes[] = {
    {U"\u0645\u0631\u062D\u0628\u0627", U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
    {U"\u0644\u0627", U"\uFEFB"},                                             // lam-alef ligature, no filler left
    {U"\u0645\u0631\u062D\u0628\u0627 12", U"12 \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},  // numbers keep their own order
    {U"\u0627\u0628\n\u0644\u0627", U"\uFE8F\uFE8D\n\uFEFB"},  // each line on its own; alef never joins forward
    // Hamza has no joining forms: shaped text keeps it, and must still count as shaped.
    {U"\u0627\u0644\u0623\u0639\u062F\u0627\u0621", U"\u0621\uFE8D\uFEAA\uFECB\uFEF7\uFE8D"},
    {U"Level 3", U"Level 3"},                                                 // left-to-right text untouched
    {U"", U""},
};

}  // namespace

TEST(TextShaping, arabic_becomes_presentation_forms_in_visual_order) {
    for (const ShapeCase& c : kShapes) {
        std::string in = utf8(c.logical), want = utf8(c.display);
        EXPECT_EQ(shape_for_display(in), want) << in;
        // Shaped text is never shaped again (it would reverse back).
        EXPECT_FALSE(needs_shaping(want)) << in;
    }
    EXPECT_TRUE(needs_shaping(utf8(U"\u0627\u0628")));
    EXPECT_FALSE(needs_shaping("Lang\xC3\xA9"));
    EXPECT_TRUE(starts_right_to_left(utf8(U"12 \uFE8E\uFE92")));
    EXPECT_FALSE(starts_right_to_left("12 abc \xD8\xA7"));
}

TEST(TextShaping, a_text_widget_draws_logical_arabic_shaped_and_wraps_from_the_right) {
    Text t;
    t.text = utf8(U"\u0645\u0631\u062D\u0628\u0627");
    EXPECT_EQ(t.display_text(), utf8(U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"));
    t.text = "plain";
    EXPECT_EQ(t.display_text(), "plain");

    // Three words, logical order A B C: drawn as C B A. In a box that holds
    // two of them, the first line keeps the reading start (A, then B).
    std::string a = utf8(U"\uFE8E"), b = utf8(U"\uFE92\uFE91"), c = utf8(U"\uFEFB");
    std::string display = c + " " + b + " " + a;
    Font& f = Font::ui();
    ASSERT_TRUE(f.loaded());
    float two = layout_text(f, b + " " + a, 40, vec2(0.f), TextAlignment::upper_left, false).size.x;
    EXPECT_EQ(wrap_right_to_left(f, display, 40, two + 1.f), b + " " + a + "\n" + c);
    EXPECT_EQ(wrap_right_to_left(f, display, 40, 10000.f), display);
    EXPECT_EQ(wrap_right_to_left(f, display + "\n" + a, 40, 10000.f), display + "\n" + a);
}
