// The touch look on the shipped gameplay scene, with the UI in the way as a
// player has it: where a drag starts decides whether it turns the view, and the
// saved look settings hold from the first frame of a level.
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/player/gun.h"
#include "game/player/mouse_look.h"
#include "game/session/game_manager.h"
#include "game/shared/play_state.h"
#include "game/shared/profile_keys.h"
#include "tests/support/game_test_support.h"

namespace {

using game::MouseLook;

class Controls : public game_test::GameWorld {
protected:
    void SetUp() override {
        engine::Input::instance().reset();
        engine::Input::instance().set_screen_size(1280, 720);
        world.add_system(&input_, -100);
    }
    void TearDown() override {
        world.remove_system(&input_);
        engine::Input::instance().reset();
        game::Gun::Zooming = false;
    }
    // Level 3 in play, the opening swing over.
    void start_level() {
        game::GameManager::level_no = 3;
        std::string err;
        ASSERT_TRUE(world.load_scene("1", &err)) << err;
        step(2);
        ASSERT_TRUE(world.find("StartCanvas/StartPanel/StartButton")->get_component<engine::Button>()->press());
        ASSERT_TRUE(step_until([] { return MouseLook::is_flag_ignore_limit; }, 600));
        step(5);
        // The house picture the ads may show at a level's start covers the view
        // (a touch on it is the picture's); these tests are about the HUD.
        if (auto* house = world.find("AdsObject/AdsCanvas/HouseInterstitial")) house->set_active(false);
    }
    engine::vec2 centre_of(const char* path) {
        auto* o = world.find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get_component<engine::RectTransform>()->rect().center() : engine::vec2{0.f};
    }
    MouseLook* look() { return world.find_with_tag("Player")->get_component<MouseLook>(); }
    // A drag of `pixels` from `from`, over 20 frames of one physics step each (the
    // look reads a frame's drag in its physics steps); how far the look's aim moved.
    engine::vec2 drag_from(engine::vec2 from, engine::vec2 pixels) {
        auto* l = look();
        const engine::vec2 before{l->rotationXtemp, l->rotationYtemp};
        auto& in = engine::Input::instance();
        in.touch_down(7, from);
        step();
        engine::vec2 at = from;
        for (int i = 0; i < 20; ++i) {
            at += pixels / 20.f;
            in.touch_move(7, at);
            world.step(0.02f);
        }
        in.touch_up(7, at);
        step();
        return engine::vec2{l->rotationXtemp, l->rotationYtemp} - before;
    }
    engine::InputSystem input_;
    engine::UiSystem ui_{world};
};

TEST_F(Controls, a_drag_turns_the_view_only_when_it_starts_on_the_open_view) {
    start_level();
    // From the open view (where the autoplay bot's finger goes down) the view turns.
    const engine::vec2 open{1280.f * 0.35f, 360.f};
    EXPECT_GT(std::abs(drag_from(open, {120.f, 0.f}).x), 5.f);
    for (const char* control : {"HudCanvas/FireButton", "HudCanvas/ZoomButton", "HudCanvas/ReloadButton",
                                "HudCanvas/PauseButton", "HudCanvas/Items/MedicKitButton"}) {
        // The pause and medic kit presses end on the button they started on, so the
        // drag leaves them first: only a turn of the view would show here.
        EXPECT_NEAR(drag_from(centre_of(control), {-120.f, 0.f}).x, 0.f, 0.5f) << control;
        if (world.find("PanelCanvas/PausePanel")->active_self()) {
            world.find_with_tag("ingamegui")->send_message("resume_pressed");
            step(2);
        }
    }
    // Through the scope, the zoom slider's handle moves the zoom, never the view.
    world.find_with_tag("Player")->send_message("zoom_pressed");
    step(10);
    ASSERT_TRUE(world.find("HudCanvas/Scope/ZoomSlider")->active_in_hierarchy());
    EXPECT_NEAR(drag_from(centre_of("HudCanvas/Scope/ZoomSlider/Handle"), {0.f, 120.f}).y, 0.f, 0.5f);
    EXPECT_GT(std::abs(drag_from(open, {0.f, 120.f}).y), 1.f);
}

struct SavedLook {
    float look, scope;
};

class SavedSettings : public Controls, public ::testing::WithParamInterface<SavedLook> {};

TEST_P(SavedSettings, the_saved_look_and_scope_speeds_hold_from_the_first_frame) {
    const auto c = GetParam();
    game::profile::set(game::profile::sen_value, c.look);
    game::profile::set(game::profile::scope_sen_value, c.scope);
    start_level();
    EXPECT_FLOAT_EQ(MouseLook::sensitivity, c.look);
    EXPECT_FLOAT_EQ(game::play::scope_sensitivity, c.scope);
    // Applied: the same drag turns by field of view / 700 x the speed in use.
    const engine::vec2 open{1280.f * 0.35f, 360.f};
    const float fov = engine::Camera::main()->field_of_view;
    EXPECT_NEAR(drag_from(open, {-100.f, 0.f}).x, -100.f * fov / 700.f * c.look, 0.6f);
    game::Gun::Zooming = true;  // the scope's speed once the view has zoomed in
    step(120);
    const float zoomed_fov = engine::Camera::main()->field_of_view;
    ASSERT_LT(zoomed_fov, fov);
    EXPECT_NEAR(drag_from(open, {100.f, 0.f}).x, 100.f * zoomed_fov / 700.f * c.scope, 0.6f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SavedSettings, ::testing::Values(SavedLook{0.5f, 1.5f}, SavedLook{1.8f, 0.3f}));

TEST_F(Controls, inverted_look_tilts_the_other_way_for_the_same_drag) {
    start_level();
    const engine::vec2 open{1280.f * 0.35f, 360.f};
    const float plain = drag_from(open, {0.f, 60.f}).y;
    game::profile::set(game::profile::invert_look, 1);
    const float inverted = drag_from(open, {0.f, -60.f}).y;
    EXPECT_GT(std::abs(plain), 1.f);
    EXPECT_NEAR(inverted, plain, 0.3f);  // the opposite drag, the same tilt
}

}  // namespace
