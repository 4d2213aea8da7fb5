// A screen with a notch: controls and words stay inside the safe area, pictures
// stretched across the canvas still reach the screen's edges (and stop taps
// there), and the canvas keeps the screen's centre, where the aim is.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/ui/ui_fixture.h"

namespace engine::test {
namespace {

struct Box {
    vec2 min{1e9f}, max{-1e9f};
    bool empty() const { return min.x > max.x; }
};

// The box of every vertex drawn in one colour.
Box drawn_in(const DrawList& l, vec4 colour) {
    Box b;
    for (const Vertex2D& v : l.vertices)
        if (v.color == colour) {
            b.min = glm::min(b.min, v.position);
            b.max = glm::max(b.max, v.position);
        }
    return b;
}

constexpr vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1}, kWhite{1, 1, 1, 1};

// A 19.5:9 phone whose notch takes 132 pixels of its left side; the canvas
// scales by height (1080 / 720 = 1.5).
class SafeArea : public UiTest {
protected:
    void SetUp() override {
        Input::instance().set_screen_size(2340, 1080);
        Input::instance().set_safe_insets({132, 0, 0, 0});
        load(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
           {"name": "Backdrop", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
                                                "size_delta": [0, 0]}, {"type": "Image", "color": [1, 0, 0]}]},
           {"name": "Panel", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
                                             "size_delta": [0, 0]}], "children": [
             {"name": "Bar", "components": [{"type": "RectTransform", "anchor_min": [0, 1], "anchor_max": [1, 1],
                                             "pivot": [0.5, 1], "size_delta": [0, 60]},
                                            {"type": "Image", "color": [0, 0, 1]}]},
             {"name": "Corner", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0],
                                                "pivot": [0, 0], "size_delta": [100, 50]},
                                               {"type": "Image", "color": [1, 1, 0]}, {"type": "Button"}]},
             {"name": "Words", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
                                               "size_delta": [0, 0]},
                                              {"type": "Text", "text": "WWW", "alignment": "middle_left",
                                               "raycast_target": false}]}]},
           {"name": "Centre", "components": [{"type": "RectTransform", "size_delta": [100, 100]},
                                             {"type": "Image", "color": [0, 1, 0]}]}]}])");
    }
    void TearDown() override { Input::instance().set_safe_insets({}); }
    const DrawList& draw() {
        ui.build_draw_list(list);
        return list;
    }
    DrawList list;
};

TEST_F(SafeArea, controls_and_words_stay_inside_while_stretched_pictures_reach_the_edges) {
    // The notch's width is kept clear on both sides, so the layout stays centred.
    const PixelRect safe = Canvas::safe_rect();
    EXPECT_EQ(safe.min, vec2(132.f, 0.f));
    EXPECT_EQ(safe.max, vec2(2208.f, 1080.f));

    const DrawList& l = draw();
    const Box backdrop = drawn_in(l, kRed), bar = drawn_in(l, kBlue), corner = drawn_in(l, kYellow),
              centre = drawn_in(l, kGreen), words = drawn_in(l, kWhite);
    EXPECT_EQ(backdrop.min, vec2(0.f, 0.f)) << "the backdrop fills the notch's side";
    EXPECT_EQ(backdrop.max, vec2(2340.f, 1080.f));
    // A bar across the top reaches both edges, and keeps its own height.
    EXPECT_FLOAT_EQ(bar.min.x, 0.f);
    EXPECT_FLOAT_EQ(bar.max.x, 2340.f);
    EXPECT_FLOAT_EQ(bar.min.y, 1080.f - 60.f * 1.5f);
    // A control at the corner sits at the safe area's corner, at its own size.
    EXPECT_EQ(corner.min, vec2(132.f, 0.f));
    EXPECT_EQ(corner.max, vec2(132.f + 150.f, 75.f));
    EXPECT_EQ(get<RectTransform>("Canvas/Panel/Corner")->rect().min, vec2(132.f, 0.f));
    // Left-aligned words start inside the safe area, not under the notch.
    ASSERT_FALSE(words.empty());
    EXPECT_GE(words.min.x, 132.f);
    EXPECT_LT(words.min.x, 132.f + 40.f);
    // The centre is the screen's (the crosshair's) centre.
    EXPECT_EQ((centre.min + centre.max) * 0.5f, vec2(1170.f, 540.f));
}

TEST_F(SafeArea, a_stretched_picture_stops_taps_under_the_notch_and_the_control_keeps_its_own) {
    EXPECT_EQ(&ui.raycast({40.f, 540.f})->game_object(), world.find("Canvas/Backdrop"));
    EXPECT_EQ(&ui.raycast({2300.f, 540.f})->game_object(), world.find("Canvas/Backdrop"));
    EXPECT_EQ(&ui.raycast({140.f, 10.f})->game_object(), world.find("Canvas/Panel/Corner"));
    // Left of the control, under the notch, is the backdrop, not the control.
    EXPECT_EQ(&ui.raycast({120.f, 10.f})->game_object(), world.find("Canvas/Backdrop"));
}

TEST_F(SafeArea, a_canvas_may_keep_the_whole_screen_and_insets_keep_a_middle) {
    get<Canvas>("Canvas")->fit_safe_area = false;
    EXPECT_EQ(drawn_in(draw(), kYellow).min, vec2(0.f, 0.f));
    EXPECT_EQ(drawn_in(draw(), kRed).max, vec2(2340.f, 1080.f));
    // A cut-out reported wider than half the screen leaves a middle to lay out in.
    Input::instance().set_safe_insets({5000, 0, 0, 700});
    EXPECT_EQ(Input::instance().safe_insets(), (ScreenInsets{1169, 0, 0, 539}));
    EXPECT_GT(Canvas::safe_rect().size().x, 0.f);
    EXPECT_GT(Canvas::safe_rect().size().y, 0.f);
    // Nonsense from a platform is refused, and the last insets stay.
    Input::instance().set_safe_insets({-1, 0, 0, 0});
    EXPECT_EQ(Input::instance().safe_insets().left, 1169);
}

}  // namespace
}  // namespace engine::test
