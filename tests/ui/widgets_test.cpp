/*
 * Checks what UI widgets put into a draw list: image fills, colours and sprites, text glyphs,
 * drawing order, button states, atlas parts, run-time pixels and the post effects of a lens and an
 * edge tint. The shared fixture loads a canvas holding a red bar and an empty label. A test
 * changes fields on the components, rebuilds the list through draw(), then reads vertices,
 * indices, commands or post effects back from it. Since the list belongs to the fixture and is
 * rebuilt in place, values to be compared across draws must be copied out first.
 */
#include <gtest/gtest.h>

#include <functional>

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/font.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/edge_vignette.h"
#include "engine/ui/image.h"
#include "engine/ui/lens_vignette.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_fixture.h"

namespace engine::test {
namespace {

// The box starts inside out, min at 1e9 and max at -1e9, so the first point folded in with
// glm::min and glm::max sets both corners. With no points it stays inside out, with area and
// centroid at zero.
struct Extent {
    vec2 min{1e9f}, max{-1e9f};
    float area = 0.f;
    vec2 centroid{0.f};
};

// The covered box, area and centroid of every triangle in the list.
Extent extent_of(const DrawList& l) {
    Extent e;
    vec2 weighted{0.f};
    // The test is written i + 2 < size, not i < size - 2, because the size is unsigned and an
    // empty list would wrap around to a huge bound.
    for (std::size_t i = 0; i + 2 < l.indices.size(); i += 3) {
        vec2 a = l.vertices[l.indices[i]].position, b = l.vertices[l.indices[i + 1]].position,
             c = l.vertices[l.indices[i + 2]].position;
        // Half the absolute cross product of two edges, so winding does not matter. Overlapping
        // triangles are counted twice, which lets an area check catch doubled geometry that the
        // box alone would not show.
        float area = std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        e.area += area;
        // Each triangle's own centroid is weighted by its area, so the result does not depend on
        // how a shape is cut into triangles.
        weighted += (a + b + c) / 3.f * area;
        for (vec2 p : {a, b, c}) {
            e.min = glm::min(e.min, p);
            e.max = glm::max(e.max, p);
        }
    }
    // Guards the division: an empty or fully degenerate list keeps the zero centroid instead of
    // producing NaN.
    if (e.area > 0.f) e.centroid = weighted / e.area;
    return e;
}

// One 200 x 100 image centred on a 1280 x 720 screen: x 540..740, y 310..410.
class Widgets : public UiTest {
protected:
    void SetUp() override {
        // The label starts with empty text and adds no triangles, so tests that leave it alone
        // measure just the bar. It is the later sibling and lies over the bar's middle, y
        // 330..390, which matters to tests that press the bar.
        load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                   {"name": "Bar", "components": [{"type": "RectTransform", "size_delta": [200, 100]},
                                                  {"type": "Image", "color": [1, 0, 0]}]},
                   {"name": "Label", "components": [{"type": "RectTransform", "size_delta": [600, 60]},
                                                    {"type": "Text", "text": "", "alignment": "middle_center"}]}]}])");
        bar = get<Image>("Canvas/Bar");
        label = get<Text>("Canvas/Label");
    }
    // Hands out the same list on each call. A reference kept from an earlier call shows the newest
    // contents, and references to elements inside its vectors should not be used after another
    // draw().
    const DrawList& draw() {
        ui.build_draw_list(list);
        return list;
    }
    DrawList list;
    Image* bar = nullptr;
    Text* label = nullptr;
};

struct FillCase {
    FillMethod method;
    int origin;
    float amount;
    vec2 min, max;  // the filled part of x 540..740, y 310..410
};

// Widgets already derives from the gtest base class, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class ImageFill : public Widgets, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, covers_the_filled_part_from_its_origin) {
    const FillCase& c = GetParam();
    bar->fill_method = c.method;
    bar->fill_origin = c.origin;
    bar->fill_amount = c.amount;
    Extent e = extent_of(draw());
    EXPECT_NEAR(e.min.x, c.min.x, 1e-3f);
    EXPECT_NEAR(e.min.y, c.min.y, 1e-3f);
    EXPECT_NEAR(e.max.x, c.max.x, 1e-3f);
    EXPECT_NEAR(e.max.y, c.max.y, 1e-3f);
    // The box alone would pass with a hole or an overlap inside it, so the area must match too.
    // For horizontal, origin 1, amount 0.25 it is 50 x 100 = 5000.
    EXPECT_NEAR(e.area, (c.max.x - c.min.x) * (c.max.y - c.min.y), 1e-1f);
}

// Origin 0 fills from the left or the bottom, origin 1 from the right or the top. For example,
// vertical from origin 1 at 0.1 keeps 10 of the 100 pixels of height, y 400..410.
const FillCase kFills[] = {
    {FillMethod::none, 0, 0.3f, {540, 310}, {740, 410}},
    {FillMethod::horizontal, 0, 0.5f, {540, 310}, {640, 410}},
    {FillMethod::horizontal, 1, 0.25f, {690, 310}, {740, 410}},
    {FillMethod::vertical, 0, 0.5f, {540, 310}, {740, 360}},
    {FillMethod::vertical, 1, 0.1f, {540, 400}, {740, 410}},
    {FillMethod::horizontal, 0, 1.7f, {540, 310}, {740, 410}},  // clamped to full
};
// The method and origin do not make a name unique, since horizontal from 0 occurs twice. The case
// index does, and gtest requires unique names.
INSTANTIATE_TEST_SUITE_P(Cases, ImageFill, ::testing::ValuesIn(kFills), [](const auto& info) {
    return std::string(EnumNames<FillMethod>::names[static_cast<int>(info.param.method)]) + "_from_" +
           std::to_string(info.param.origin) + "_case" + std::to_string(info.index);
});

TEST_F(Widgets, empty_fill_draws_nothing_and_uvs_follow_the_fill) {
    bar->fill_method = FillMethod::horizontal;
    bar->fill_amount = 0.f;
    EXPECT_TRUE(draw().indices.empty());
    bar->fill_amount = 0.5f;
    float max_u = 0.f;
    for (auto& v : draw().vertices) max_u = std::max(max_u, v.uv.x);
    EXPECT_FLOAT_EQ(max_u, 0.5f);  // the sprite is cut, not squeezed
}

TEST_F(Widgets, radial_fill_sweeps_clockwise_from_its_origin) {
    auto* rt = get<RectTransform>("Canvas/Bar");
    rt->size_delta = {100, 100};  // x 590..690, y 310..410, centre (640, 360)
    bar->fill_method = FillMethod::radial360;
    bar->fill_origin = 0;  // from the bottom
    // The amounts are multiples of an eighth because in a square, area follows the swept angle
    // exactly at steps of 45 degrees. One eighth is a triangle with legs of 50, area 1250 out of
    // 10000. Between those steps the two differ, so an amount such as 0.3 would not fit this
    // formula.
    for (float amount : {0.125f, 0.25f, 0.5f, 0.75f, 0.875f}) {
        bar->fill_amount = amount;
        EXPECT_NEAR(extent_of(draw()).area, amount * 100.f * 100.f, 1.f) << amount;
    }
    // A quarter clockwise from the bottom is the lower-left quarter.
    bar->fill_amount = 0.25f;
    Extent e = extent_of(draw());
    EXPECT_LT(e.centroid.x, 640.f);
    EXPECT_LT(e.centroid.y, 360.f);
    // Sweeping the other way from the bottom mirrors the quarter to the lower right: the centroid
    // changes side in x and stays low in y.
    bar->fill_clockwise = false;
    e = extent_of(draw());
    EXPECT_GT(e.centroid.x, 640.f);
    EXPECT_LT(e.centroid.y, 360.f);
    // From the top, clockwise: the upper-right quarter.
    bar->fill_clockwise = true;
    bar->fill_origin = 2;
    e = extent_of(draw());
    EXPECT_GT(e.centroid.x, 640.f);
    EXPECT_GT(e.centroid.y, 360.f);
}

TEST_F(Widgets, colour_fades_and_sprite_swaps_reach_the_draw_list) {
    bar->color = {1.f, 1.f, 1.f, 0.3f};
    EXPECT_FLOAT_EQ(draw().vertices[0].color.a, 0.3f);
    bar->color.a = 255.f;  // beyond opaque is opaque
    EXPECT_FLOAT_EQ(draw().vertices[0].color.a, 1.f);

    EXPECT_EQ(draw().commands[0].texture, white_texture());
    bar->sprite = "solid_green";
    const auto& green = draw().commands[0].texture;
    ASSERT_NE(green, white_texture());
    EXPECT_NEAR(green->pixel(0, 0).g, 0.75f, 0.01f);
    bar->sprite = "crosshair_ring";
    const auto& ring = draw().commands[0].texture;
    ASSERT_EQ(ring->width, 64);
    EXPECT_FLOAT_EQ(ring->pixel(32, 32).a, 0.f);  // clear in the middle
    EXPECT_FLOAT_EQ(ring->pixel(32, 20).a, 1.f);  // opaque on a tick

    // The capture is in place before the unknown name is first drawn. Two draws follow and one
    // message is expected, so a missing sprite must not log on each frame.
    LogCapture log;
    bar->sprite = "no_such_sprite";
    EXPECT_EQ(draw().commands[0].texture, white_texture());
    draw();
    EXPECT_EQ(log.count("no_such_sprite"), 1);
}

TEST_F(Widgets, text_changes_show_in_its_glyphs) {
    EXPECT_TRUE(draw().indices.size() == 6u);  // the bar only
    label->text = "100";
    label->color = {0.f, 1.f, 0.f, 1.f};
    const DrawList& l = draw();
    ASSERT_EQ(l.commands.size(), 2u);
    EXPECT_EQ(l.commands[1].texture, Font::ui().atlas());
    // Three digits, one quad of six indices each. They form a second command because the glyphs
    // use the font atlas and the bar uses the white texture.
    EXPECT_EQ(l.commands[1].index_count, 3u * 6u);
    EXPECT_EQ(l.vertices.back().color, vec4(0.f, 1.f, 0.f, 1.f));
    // Centred in its rect (x 340..940).
    Extent e;
    // The bar is drawn first as one quad, so its four vertices are skipped and the glyphs begin at
    // index 4.
    for (std::size_t i = 4; i < l.vertices.size(); ++i) {
        e.min = glm::min(e.min, l.vertices[i].position);
        e.max = glm::max(e.max, l.vertices[i].position);
    }
    EXPECT_NEAR((e.min.x + e.max.x) * 0.5f, 640.f, 3.f);
    // Kept as a number because l and big are the same list, and the next draw() overwrites the
    // positions it was measured from.
    float height = e.max.y - e.min.y;

    // On a screen twice as tall the glyphs are drawn twice as big.
    Input::instance().set_screen_size(2560, 1440);
    const DrawList& big = draw();
    Extent b;
    for (std::size_t i = 4; i < big.vertices.size(); ++i) {
        b.min = glm::min(b.min, big.vertices[i].position);
        b.max = glm::max(b.max, big.vertices[i].position);
    }
    EXPECT_NEAR(b.max.y - b.min.y, 2.f * height, 2.f);

    label->text = "";
    EXPECT_EQ(draw().commands.size(), 1u);
}

TEST_F(Widgets, a_text_is_laid_out_again_only_when_it_or_its_box_changes) {
    std::string words;
    for (int i = 0; i < 3000; ++i) words += "word" + std::to_string(i % 10) + " ";
    label->text = words;
    const std::size_t glyphs = draw().indices.size();
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(draw().indices.size(), glyphs);
    EXPECT_EQ(label->layouts_made(), 1) << "laid out again on frames where nothing changed";
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    auto* rect = get<RectTransform>("Canvas/Label");
    // The changes add up, each applied on top of those before it. The text stays "short" from the
    // first entry on, which the final index count relies on.
    const Change changes[] = {
        {"text", [&] { label->text = "short"; }},
        {"box", [&] { rect->size_delta = vec2(300.f, 60.f); }},
        {"alignment", [&] { label->alignment = TextAlignment::upper_left; }},
        {"font size", [&] { label->font_size = 30; }},
        {"wrap", [&] { label->wrap = false; }},
        {"screen", [&] { Input::instance().set_screen_size(2560, 1440); }},
    };
    int made = 1;
    for (auto& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        draw();
        draw();
        // Two draws follow each change but the count may rise by one: the first draw lays the text
        // out again, the second must reuse that layout.
        EXPECT_EQ(label->layouts_made(), ++made);
    }
    // Five glyphs of "short" at six indices each, plus the bar's six: 36.
    EXPECT_EQ(draw().indices.size(), 5u * 6u + 6u) << "the last text, drawn";
}

TEST_F(Widgets, later_siblings_draw_later_and_hidden_panels_not_at_all) {
    label->text = "x";
    const DrawList& l = draw();
    ASSERT_EQ(l.commands.size(), 2u);
    EXPECT_EQ(l.commands[0].texture, white_texture());  // the bar first, under the label
    // Two ways to hide are covered: deactivating the whole object removes the bar, and disabling
    // just the component removes the label.
    world.find("Canvas/Bar")->set_active(false);
    EXPECT_EQ(draw().commands.size(), 1u);
    label->set_enabled(false);
    EXPECT_TRUE(draw().commands.empty());
}

TEST_F(Widgets, a_canvas_with_a_higher_sort_order_draws_over_a_later_one) {
    // Top comes first in the scene, so by scene order alone it would be drawn underneath. Its sort
    // order of 5 puts it last in the list, and the raycast must agree with what is seen on top.
    load(R"([{"name": "Top", "components": [{"type": "Canvas", "sort_order": 5}], "children": [
               {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "solid_red"}]}]},
             {"name": "Bottom", "components": [{"type": "Canvas"}], "children": [
               {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "solid_green"}]}]}])");
    const DrawList& l = draw();
    ASSERT_EQ(l.commands.size(), 2u);
    EXPECT_EQ(l.commands[1].texture, get_sprite("solid_red"));
    EXPECT_EQ(&ui.raycast({640, 360})->game_object(), world.find("Top/A"));
}

TEST_F(Widgets, a_held_button_darkens_its_picture) {
    auto* b = world.find("Canvas/Bar")->add_component<Button>();
    EXPECT_EQ(draw().vertices[0].color, vec4(1.f, 0.f, 0.f, 1.f));
    down({560, 320});  // below the label, which would catch the touch
    ASSERT_TRUE(b->held());
    EXPECT_NEAR(draw().vertices[0].color.r, 0.78f, 1e-5f);
    // Released before being disabled, so the halved alpha checked next comes from the disabled
    // state and not from a press.
    up({560, 320});
    b->interactable = false;
    EXPECT_NEAR(draw().vertices[0].color.a, 0.5f, 1e-5f);
}

// The shipped HUD atlas: a part drawn with the uv box its manifest gives, the
// button's state parts in place of the darkening, an unknown part as plain colour.
TEST_F(Widgets, an_atlas_part_draws_its_own_box_of_the_atlas_and_its_state_parts) {
    // A pointer, so that the lambda below reads whatever list was drawn last. Call draw() before
    // uv_box(); its box spans all vertices, which works here because the empty label adds none.
    const DrawList* l = nullptr;
    auto uv_box = [&] {
        vec2 lo{1e9f}, hi{-1e9f};
        for (const auto& v : l->vertices) {
            lo = glm::min(lo, v.uv);
            hi = glm::max(hi, v.uv);
        }
        return std::pair{lo, hi};
    };
    SpriteRegion rest = get_sprite_region("hud_icons:fire"), pressed = get_sprite_region("hud_icons:fire_pressed"),
                 disabled = get_sprite_region("hud_icons:fire_disabled");
    ASSERT_TRUE(rest.texture);
    ASSERT_TRUE(pressed.texture);
    EXPECT_EQ(rest.texture, get_sprite("hud_icons"));
    EXPECT_LT(rest.uv_max.x - rest.uv_min.x, 0.5f);  // a part, not the whole sheet
    EXPECT_NE(rest.uv_min, pressed.uv_min);
    // White, so that any darkening by the held button would show in the vertex colour checked
    // below.
    bar->color = vec4{1.f};
    bar->sprite = "hud_icons:fire";
    bar->pressed_sprite = "hud_icons:fire_pressed";
    bar->disabled_sprite = "hud_icons:fire_disabled";
    auto* b = world.find("Canvas/Bar")->add_component<Button>();
    l = &draw();
    EXPECT_EQ(l->commands[0].texture, rest.texture);
    EXPECT_EQ(uv_box(), std::pair(rest.uv_min, rest.uv_max));
    down({560, 320});
    ASSERT_TRUE(b->held());
    l = &draw();
    EXPECT_EQ(uv_box(), std::pair(pressed.uv_min, pressed.uv_max));
    EXPECT_EQ(l->vertices[0].color, vec4{1.f});  // the pressed part is not darkened again
    up({560, 320});
    b->interactable = false;
    l = &draw();
    EXPECT_EQ(uv_box(), std::pair(disabled.uv_min, disabled.uv_max));
    // A radial fill (a cooldown) stays inside the part.
    b->interactable = true;
    bar->fill_method = FillMethod::radial360;
    bar->fill_amount = 0.4f;
    l = &draw();
    auto [lo, hi] = uv_box();
    EXPECT_GE(lo.x, rest.uv_min.x - 1e-6f);
    EXPECT_LE(hi.y, rest.uv_max.y + 1e-6f);
    EXPECT_FALSE(get_sprite_region("hud_icons:no_such_part").texture);
}

TEST_F(Widgets, raw_image_shows_pixels_set_at_run_time) {
    GameObject* o = world.create_object("Picture", world.find("Canvas"));
    o->add_component<RectTransform>();
    auto* raw = o->add_component<RawImage>();
    // Rows are given top first, while pixel() counts y from the bottom. The first four bytes, red,
    // are therefore read back at (0, 1), and the third pixel, blue, at (0, 0).
    const std::uint8_t pixels[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255,     // top row
                                           0, 0, 255, 255, 255, 255, 255, 255};  // bottom row
    raw->set_pixels(2, 2, pixels);
    // The picture was added last under the canvas, so its command is at the back of the list.
    const auto& tex = draw().commands.back().texture;
    ASSERT_EQ(tex, raw->texture_data());
    EXPECT_EQ(tex->pixel(0, 1), vec4(1.f, 0.f, 0.f, 1.f));  // top-left
    EXPECT_EQ(tex->pixel(0, 0), vec4(0.f, 0.f, 1.f, 1.f));  // bottom-left
    raw->clear_runtime_texture();
    EXPECT_EQ(draw().commands.back().texture, white_texture());
}

// A lens and an edge tint are the renderer's last pass, not triangles: the
// lens is the circle fitting its rect, the tint its colour; hidden, neither;
// they never take a tap.
TEST_F(Widgets, a_lens_and_an_edge_tint_become_the_last_pass_and_take_no_taps) {
    load(R"([{"name": "Scope", "components": [{"type": "Canvas"}], "children": [
               {"name": "Lens", "components": [{"type": "RectTransform", "size_delta": [400, 300], "anchored_position": [100, 0]},
                                               {"type": "LensVignette", "rim": 0.1, "shade": 0.5}]},
               {"name": "Tint", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1]},
                                               {"type": "EdgeVignette", "color": [0.8, 0.1, 0.1, 0.6]}]}]}])");
    const std::size_t before = draw().indices.size();
    const PostEffects& p = draw().post;
    EXPECT_EQ(draw().indices.size(), before) << "no triangles of their own";
    // The rect is moved 100 right of the screen centre, 640 + 100 = 740. The radius is half the
    // shorter side, 300 / 2 = 150, and the rim is a fraction of that radius, 0.1 x 150 = 15.
    EXPECT_EQ(p.lens_center, (vec2{740.f, 360.f}));
    EXPECT_FLOAT_EQ(p.lens_radius, 150.f);
    EXPECT_FLOAT_EQ(p.lens_rim, 15.f);
    EXPECT_FLOAT_EQ(p.lens_shade, 0.5f);
    EXPECT_EQ(p.edge_tint, (vec4{0.8f, 0.1f, 0.1f, 0.6f}));
    EXPECT_EQ(ui.raycast({760.f, 360.f}), nullptr) << "the lens, beside the bar";
    EXPECT_EQ(ui.raycast({10.f, 10.f}), nullptr) << "the tint";
    world.find("Scope/Lens")->set_active(false);
    // The tint is switched off through zero alpha, with its object still active, while the lens
    // goes by deactivating its object. Both must leave no post effect behind.
    get<EdgeVignette>("Scope/Tint")->color.a = 0.f;
    EXPECT_FALSE(draw().post.any());
}

}  // namespace
}  // namespace engine::test
