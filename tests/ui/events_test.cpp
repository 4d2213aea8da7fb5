#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_bindings.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "tests/ui/ui_fixture.h"

namespace engine::test {

VARNOK_REGISTER(ClickLog) {
    reg.handler("clicked", &ClickLog::clicked).handler("slid", &ClickLog::slid).handler("drag_started", &ClickLog::drag_started);
}

namespace {

// A button object: a rect, a picture and click bindings that log `id`.
std::string button(const char* name, const char* rect, int id, const char* extra = "") {
    return std::string(R"({"name": ")") + name + R"(", "components": [{"type": "RectTransform", )" + rect +
           R"(}, {"type": "Image"}, {"type": "Button", "on_click": [{"target": "Log", "component": "ClickLog",
           "method": "clicked", "argument": )" + std::to_string(id) + "}]" + extra + "}]}";
}

// Two buttons 200 x 100; the upper one, a later sibling, covers the right half of the lower one.
const char* const kLower = R"("anchored_position": [0, 0], "size_delta": [200, 100])";
const char* const kUpper = R"("anchored_position": [100, 0], "size_delta": [200, 100])";

class Overlap : public UiTest {
protected:
    void SetUp() override {
        load(R"([{"name": "Log", "components": [{"type": "ClickLog"}]},
                 {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
             button("Lower", kLower, 1) + "," + button("Upper", kUpper, 2) + "]}]");
        log = get<ClickLog>("Log");
    }
    ClickLog* log = nullptr;
};

// The overlap is x 640..740 around the screen centre (640, 360).
TEST_F(Overlap, a_tap_on_overlapping_buttons_reaches_only_the_top_one) {
    tap({700, 360});
    EXPECT_EQ(log->clicks, std::vector<int>{2});
    tap({560, 360});  // only the lower button is here
    EXPECT_EQ(log->clicks, (std::vector<int>{2, 1}));
    tap({100, 100});  // nothing here
    EXPECT_EQ(log->clicks.size(), 2u);
}

TEST_F(Overlap, hidden_or_see_through_top_widgets_let_the_tap_through) {
    get<Image>("Canvas/Upper")->raycast_target = false;
    tap({700, 360});
    EXPECT_EQ(log->clicks, std::vector<int>{1});
    get<Image>("Canvas/Upper")->raycast_target = true;
    world.find("Canvas/Upper")->set_active(false);
    tap({700, 360});
    EXPECT_EQ(log->clicks, (std::vector<int>{1, 1}));
}

TEST_F(Overlap, a_release_away_from_the_button_is_no_click) {
    down({700, 360});
    move({1000, 600});
    up({1000, 600});
    EXPECT_TRUE(log->clicks.empty());
    // A non-interactable top button still stops the tap, without clicking.
    get<Button>("Canvas/Upper")->interactable = false;
    tap({700, 360});
    EXPECT_TRUE(log->clicks.empty());
}

class HoldToFire : public UiTest {
protected:
    void SetUp() override {
        load(R"([{"name": "Log", "components": [{"type": "ClickLog"}]},
                 {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
             button("Fire", kLower, 1,
                    R"(, "on_down": [{"target": "Log", "component": "ClickLog", "method": "clicked", "argument": 10}],
                        "on_up": [{"target": "Log", "component": "ClickLog", "method": "clicked", "argument": 20}])") +
             "]}]");
        log = get<ClickLog>("Log");
        fire = get<Button>("Canvas/Fire");
    }
    ClickLog* log = nullptr;
    Button* fire = nullptr;
};

void expect_state(bool pressed, bool held, bool released, const Button& b, int frame) {
    EXPECT_EQ(b.pressed(), pressed) << "frame " << frame;
    EXPECT_EQ(b.held(), held) << "frame " << frame;
    EXPECT_EQ(b.released(), released) << "frame " << frame;
}

TEST_F(HoldToFire, a_held_touch_reports_held_every_frame_until_it_lifts) {
    down({640, 360});
    expect_state(true, true, false, *fire, 0);
    for (int f = 1; f <= 5; ++f) {
        step();
        expect_state(false, true, false, *fire, f);
    }
    move({650, 365});  // a small slide keeps it held
    expect_state(false, true, false, *fire, 6);
    up({650, 365});
    expect_state(false, false, true, *fire, 7);
    step();
    expect_state(false, false, false, *fire, 8);
    EXPECT_EQ(log->clicks, (std::vector<int>{10, 20, 1}));
}

TEST_F(HoldToFire, script_hold_and_release_show_in_the_next_frame) {
    ASSERT_TRUE(fire->hold());
    EXPECT_TRUE(fire->held());
    EXPECT_FALSE(fire->pressed());  // not until the frame runs
    step();
    expect_state(true, true, false, *fire, 1);
    step();
    expect_state(false, true, false, *fire, 2);
    fire->release();
    step();
    expect_state(false, false, true, *fire, 3);
    EXPECT_EQ(log->clicks, (std::vector<int>{10, 20}));  // holding is no click
}

TEST_F(HoldToFire, press_clicks_like_a_tap_and_refuses_when_hidden) {
    ASSERT_TRUE(fire->press());
    EXPECT_EQ(log->clicks, (std::vector<int>{10, 20, 1}));
    step();
    expect_state(true, false, true, *fire, 1);

    LogCapture lines;
    world.find("Canvas")->set_active(false);
    EXPECT_FALSE(fire->press());
    EXPECT_EQ(log->clicks.size(), 3u);
    EXPECT_TRUE(lines.contains("cannot be pressed: its object is inactive"));
}

TEST_F(HoldToFire, hiding_a_held_button_lets_it_go) {
    down({640, 360});
    GameObject* canvas = world.find("Canvas");
    canvas->set_active(false);
    EXPECT_FALSE(fire->held());
    canvas->set_active(true);
    step();
    up({640, 360});
    EXPECT_FALSE(fire->held());
    EXPECT_EQ(log->clicks, std::vector<int>{10});  // no up binding, no click after hiding
}

class SliderDrag : public UiTest {
protected:
    void SetUp() override {
        // A 400-unit track centred on the screen: x 440..840.
        load(R"([{"name": "Log", "components": [{"type": "ClickLog"}]},
                 {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                   {"name": "Zoom", "components": [
                     {"type": "RectTransform", "size_delta": [400, 40]}, {"type": "Image"},
                     {"type": "Slider", "min": 0, "max": 1, "value": 0, "fill_rect": "Canvas/Zoom/Fill",
                      "on_value_changed": [{"target": "Log", "component": "ClickLog", "method": "slid"}]}],
                    "children": [{"name": "Fill", "components": [
                      {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 1], "size_delta": [0, 0]},
                      {"type": "Image", "raycast_target": false}]}]}]}])");
        log = get<ClickLog>("Log");
        slider = get<Slider>("Canvas/Zoom");
    }
    ClickLog* log = nullptr;
    Slider* slider = nullptr;
};

TEST_F(SliderDrag, pressing_and_dragging_set_the_value_and_call_the_binding_with_it) {
    down({540, 360});
    EXPECT_NEAR(slider->value, 0.25f, 1e-4f);
    move({560, 360});  // the first movement already drags
    EXPECT_NEAR(slider->value, 0.3f, 1e-4f);
    move({740, 380});
    EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
    move({2000, 380});  // past the end
    EXPECT_FLOAT_EQ(slider->value, 1.f);
    up({2000, 380});
    ASSERT_EQ(log->values.size(), 4u);
    EXPECT_NEAR(log->values[0], 0.25f, 1e-4f);
    EXPECT_NEAR(log->values[2], 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(log->values[3], 1.f);
    // The fill rect follows.
    EXPECT_FLOAT_EQ(get<RectTransform>("Canvas/Zoom/Fill")->anchor_max.x, 1.f);
}

TEST_F(SliderDrag, whole_numbers_round_and_an_unchanged_value_calls_nothing) {
    slider->min_value = 1.f;
    slider->max_value = 10.f;
    slider->whole_numbers = true;
    slider->set_value(4.4f);
    EXPECT_FLOAT_EQ(slider->value, 4.f);
    slider->set_value(3.6f);  // rounds to the same 4
    EXPECT_EQ(log->values, std::vector<float>{4.f});
    down({840 - 400.f / 9.f * 2.f, 360});  // two steps below the top: 8
    EXPECT_FLOAT_EQ(slider->value, 8.f);
}

class ScrolledGrid : public UiTest {
protected:
    void SetUp() override {
        // A 400 x 200 view holding a 1200-wide row of buttons; the first button is on screen.
        load(R"([{"name": "Log", "components": [{"type": "ClickLog"}]},
                 {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                   {"name": "View", "components": [{"type": "RectTransform", "size_delta": [400, 200]},
                      {"type": "Image"},
                      {"type": "ScrollRect", "content": "Canvas/View/Content", "vertical": false,
                       "on_begin_drag": [{"target": "Log", "component": "ClickLog", "method": "drag_started"}]}],
                    "children": [{"name": "Content", "components": [{"type": "RectTransform",
                        "anchor_min": [0, 0], "anchor_max": [0, 1], "pivot": [0, 0.5], "size_delta": [1200, 0]},
                        {"type": "Image"}],
                      "children": [)" +
             button("Level1", R"("anchor_min": [0, 0.5], "anchor_max": [0, 0.5], "anchored_position": [100, 0])", 1) +
             "," +
             button("Level9", R"("anchor_min": [0, 0.5], "anchor_max": [0, 0.5], "anchored_position": [1100, 0])",
                    9) +
             "]}]}]}]");
        log = get<ClickLog>("Log");
        content = get<RectTransform>("Canvas/View/Content");
    }
    ClickLog* log = nullptr;
    RectTransform* content = nullptr;
};

// The view spans x 440..840; Level1 sits at x 490..590.
TEST_F(ScrolledGrid, content_outside_the_view_cannot_be_hit) {
    EXPECT_NE(ui.raycast({800, 360}), nullptr);
    EXPECT_EQ(ui.raycast({1000, 360}), nullptr);  // the content goes on to x 1640
}

TEST_F(ScrolledGrid, a_drag_that_starts_on_a_button_scrolls_and_does_not_click) {
    down({540, 360});
    move({545, 360});  // below the drag threshold: still a press
    EXPECT_EQ(log->drags, 0);
    move({480, 370});
    EXPECT_EQ(log->drags, 1);
    EXPECT_TRUE(get<ScrollRect>("Canvas/View")->dragging());
    up({480, 370});
    EXPECT_TRUE(log->clicks.empty());
    EXPECT_FALSE(get<Button>("Canvas/View/Content/Level1")->held());
    // Moved left with the finger, not up: the grid scrolls only sideways.
    EXPECT_FLOAT_EQ(content->current_anchored_position().x, -60.f);
    EXPECT_FLOAT_EQ(content->current_anchored_position().y, 0.f);
    // A short tap still clicks.
    tap({480, 360});
    EXPECT_EQ(log->clicks, std::vector<int>{1});
}

TEST_F(ScrolledGrid, content_stops_at_its_ends_and_is_hidden_outside_the_view) {
    down({800, 360});
    move({0, 360});
    move({-2000, 360});
    up({-2000, 360});
    // The right end of the content meets the right end of the view.
    EXPECT_FLOAT_EQ(content->rect().max.x, 840.f);
    // The content still covers x 400, but only what is inside the view can be hit.
    EXPECT_EQ(ui.raycast({400, 360}), nullptr);
    EXPECT_NE(ui.raycast({500, 360}), nullptr);
    tap({760, 360});  // Level9 has come into the view
    EXPECT_EQ(log->clicks, std::vector<int>{9});
}

// A panel's bindings: a tutorial step that ends when its card goes, and a control
// elsewhere that finishes the step only while the card is up.
class PanelCalls : public UiTest {
protected:
    void SetUp() override {
        load(R"([{"name": "Log", "components": [{"type": "ClickLog"}]},
                 {"name": "Canvas", "children": [{"name": "Card", "components": [{"type": "PanelBindings",
                   "on_hide": [{"target": "Log", "component": "ClickLog", "method": "clicked", "argument": 1}],
                   "while_shown": [{"target": "Log", "component": "ClickLog", "method": "clicked", "argument": 2}]}]}]}])");
        log = get<ClickLog>("Log");
        card = world.find("Canvas/Card");
    }
    // As a button elsewhere calls it: a binding reaches the panel whether it is up or not.
    void relay() { Binding{card->ref(), "PanelBindings", "relay", {}}.invoke(); }
    ClickLog* log = nullptr;
    GameObject* card = nullptr;
};

TEST_F(PanelCalls, a_relay_calls_through_only_while_the_panel_is_up_and_going_calls_on_hide_once) {
    relay();
    EXPECT_EQ(log->clicks, (std::vector<int>{2}));
    card->set_active(false);
    EXPECT_EQ(log->clicks, (std::vector<int>{2, 1})) << "switched off, it calls on_hide";
    relay();
    card->set_active(false);
    EXPECT_EQ(log->clicks, (std::vector<int>{2, 1})) << "hidden, a relay does nothing and it goes only once";
    card->set_active(true);
    world.find("Canvas")->set_active(false);
    EXPECT_EQ(log->clicks, (std::vector<int>{2, 1, 1})) << "its parent switched off takes it off the screen too";
}

TEST_F(PanelCalls, a_panel_torn_down_with_the_scene_calls_nothing) {
    world.destroy(world.find("Canvas"));
    step();
    EXPECT_TRUE(log->clicks.empty());
}

}  // namespace
}  // namespace engine::test
