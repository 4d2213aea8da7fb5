#include <gtest/gtest.h>

#include <cctype>
#include <cmath>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

// Inputs are in canvas units, expected rectangles in screen pixels with y growing upwards from the
// lower left corner.
struct LayoutCase {
    const char* what;
    vec2 anchor_min, anchor_max, pivot, position, size_delta;
    PixelRect at_1280x720;  // scale 1
    PixelRect at_800x600;   // scale 600 / 720: the canvas is 960 units wide
};

class RectLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    // The size outlives the test, and other tests count on 1280 x 720.
    void TearDown() override { Input::instance().set_screen_size(1280, 720); }
};

void expect_rect(const PixelRect& got, const PixelRect& want, const char* what) {
    EXPECT_NEAR(got.min.x, want.min.x, 0.01f) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 0.01f) << what;
    EXPECT_NEAR(got.max.x, want.max.x, 0.01f) << what;
    EXPECT_NEAR(got.max.y, want.max.y, 0.01f) << what;
}

TEST_P(RectLayout, places_the_rect_by_anchors_and_pivot_on_two_screens) {
    const LayoutCase& c = GetParam();
    World w;
    GameObject* canvas = w.create_object("Canvas");
    // Height-matched on both screens, so the 4:3 one shows the anchors in a canvas
    // narrower than the reference (kept wide by default: see CanvasScale).
    canvas->add_component<Canvas>()->keep_reference_width = false;
    GameObject* o = w.create_object("Rect", canvas);
    auto* rt = o->add_component<RectTransform>();
    rt->anchor_min = c.anchor_min;
    rt->anchor_max = c.anchor_max;
    rt->pivot = c.pivot;
    rt->anchored_position = c.position;
    rt->size_delta = c.size_delta;

    Input::instance().set_screen_size(1280, 720);
    expect_rect(rt->rect(), c.at_1280x720, c.what);
    Input::instance().set_screen_size(800, 600);
    expect_rect(rt->rect(), c.at_800x600, c.what);
}

// Converts canvas units to pixels on the 800 x 600 screen: 960 * k = 800 and 720 * k = 600.
constexpr float k = 600.f / 720.f;
// Size is the anchor span plus size_delta, and the pivot lands on the anchor point plus the
// position. The stretched case is 1280 - 40 = 1240 wide, so x 20..1260; on the 960-unit canvas it
// is 920 wide, so 20..940 before scaling. The bottom bar has its pivot on the top edge at y 60 and
// is 50 high, so it covers y 10..60.
const LayoutCase kLayouts[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100},
     {{590, 310}, {690, 410}}, {{400 - 50 * k, 300 - 50 * k}, {400 + 50 * k, 300 + 50 * k}}},
    {"lower left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 50},
     {{20, 30}, {220, 80}}, {{20 * k, 30 * k}, {220 * k, 80 * k}}},
    {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20},
     {{20, 10}, {1260, 710}}, {{20 * k, 10 * k}, {940 * k, 710 * k}}},
    {"upper right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40},
     {{1170, 670}, {1270, 710}}, {{850 * k, 670 * k}, {950 * k, 710 * k}}},
    {"bottom bar, pivot at its top", {0, 0}, {1, 0}, {0.5f, 1}, {0, 60}, {0, 50},
     {{0, 10}, {1280, 60}}, {{0, 10 * k}, {960 * k, 60 * k}}},
};
INSTANTIATE_TEST_SUITE_P(Cases, RectLayout, ::testing::ValuesIn(kLayouts), [](const auto& info) {
    std::string name = info.param.what;
    // Test names may hold only letters, digits and underscores, so spaces and commas are replaced.
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

TEST(RectLayoutNesting, children_follow_the_parent_rect_scale_and_position) {
    World w;
    GameObject* canvas = w.create_object("Canvas");
    canvas->add_component<Canvas>();
    GameObject* panel = w.create_object("Panel", canvas);
    auto* prt = panel->add_component<RectTransform>();
    prt->size_delta = {400, 200};
    GameObject* child = w.create_object("Child", panel);
    auto* crt = child->add_component<RectTransform>();
    crt->anchor_min = {0, 0};
    crt->anchor_max = {0.5f, 1};
    crt->pivot = {0, 0};
    crt->size_delta = {0, 0};
    // The left half of a 400 x 200 panel centred on the screen.
    expect_rect(crt->rect(), {{440, 260}, {640, 460}}, "left half");

    // Scaling the panel about its pivot scales the child with it.
    panel->transform().set_local_scale({2.f, 2.f, 1.f});
    // The doubled panel covers x 240..1040 and y 160..560 around its fixed centre (640, 360); the
    // child keeps the left half.
    expect_rect(crt->rect(), {{240, 160}, {640, 560}}, "scaled");

    // Moving the panel's transform moves its anchored position, and back.
    panel->transform().set_local_scale({1.f, 1.f, 1.f});
    // The panel's anchors are at the parent's centre, so its local position and anchored position
    // are the same numbers.
    panel->transform().set_local_position({100.f, 0.f, 0.f});
    EXPECT_EQ(prt->current_anchored_position(), vec2(100.f, 0.f));
    expect_rect(crt->rect(), {{540, 260}, {740, 460}}, "moved by transform");
    // Both axes are replaced: x returns from 100 to 0 and y drops by 50, from 260 to 210 at the
    // lower edge.
    prt->set_anchored_position({0.f, -50.f});
    EXPECT_EQ(panel->transform().local_position(), vec3(0.f, -50.f, 0.f));
    expect_rect(crt->rect(), {{440, 210}, {640, 410}}, "moved by anchored position");
}

TEST(RectLayoutNesting, scene_data_may_place_a_rect_by_its_position) {
    World w;
    GameObject* canvas = w.create_object("Canvas");
    // Height-matched on both screens, so the 4:3 one shows the anchors in a canvas
    // narrower than the reference (kept wide by default: see CanvasScale).
    canvas->add_component<Canvas>()->keep_reference_width = false;
    GameObject* o = w.create_object("Rect", canvas);
    o->transform().set_local_position({-100.f, 20.f, 0.f});
    auto* rt = o->add_component<RectTransform>();  // awakes with anchored_position (0, 0)
    EXPECT_EQ(rt->current_anchored_position(), vec2(-100.f, 20.f));
    EXPECT_EQ(rt->anchored_position, vec2(-100.f, 20.f));
}

TEST(CanvasScale, matches_height_by_default_and_width_when_asked) {
    World w;
    auto* c = w.create_object("Canvas")->add_component<Canvas>();
    EXPECT_FLOAT_EQ(c->scale_factor({1280, 720}), 1.f);
    EXPECT_FLOAT_EQ(c->scale_factor({2560, 1440}), 2.f);
    EXPECT_FLOAT_EQ(c->scale_factor({2400, 1080}), 1.5f);  // a tall phone: height decides
    c->match = 0.f;
    EXPECT_FLOAT_EQ(c->scale_factor({2400, 1080}), 2400.f / 1280.f);
    c->match = 0.5f;
    EXPECT_NEAR(c->scale_factor({2560, 720}), std::sqrt(2.f), 1e-5f);
    // A 4:3 tablet under the height-matched default: the reference's width is kept,
    // and the canvas grows taller instead (1280 x 960 units).
    c->match = 1.f;
    EXPECT_FLOAT_EQ(c->scale_factor({2048, 1536}), 1.6f);
    c->keep_reference_width = false;
    EXPECT_NEAR(c->scale_factor({2048, 1536}), 1536.f / 720.f, 1e-5f);
}

}  // namespace
}  // namespace engine
