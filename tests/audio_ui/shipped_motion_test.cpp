// The motion pieces of the shipped content where a player meets them: the claw
// marks of a close-range kill, the out-of-rockets notice, the house interstitial's
// countdown, the rockets' launch puffs and the chosen language's mark.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/assets.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_queue.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/audio_ui/change_textures.h"
#include "game/enemies/damage/enemy_damage.h"
#include "game/session/game_manager.h"
#include "game/session/tutorial.h"
#include "game/shared/play_state.h"
#include "tests/audio_ui/audio_ui_support.h"

namespace {

class ShippedMotion : public game_test::SoundWorld {
protected:
    ShippedMotion() { world.set_background_loading(false); }
    ~ShippedMotion() override {
        game::play::house_interstitial_up = false;
        world.load_scene_desc({});
    }
    void load(const char* scene, int level = 2) {
        game::GameManager::level_no = level;
        game::tutorial::is_tut_running = game::tutorial::tut_heli = false;
        std::string err;
        ASSERT_TRUE(world.load_scene(scene, &err)) << err;
    }
    void leaves_its_puff(const char* rocket);
    // The level as a player has it after START: the world running.
    void play_level(int level = 2) {
        load("1", level);
        step(2);
        world.find("StartCanvas/StartPanel/StartButton")->get_component<engine::Button>()->press();
        step();
    }
    // An object by the end of its path, active or not.
    engine::GameObject* at(std::string_view tail) {
        engine::GameObject* found = nullptr;
        world.for_each_object([&](engine::GameObject* o) {
            if (!found && !o->is_being_destroyed() && o->path().ends_with(tail)) found = o;
        });
        return found;
    }
};

}  // namespace

// A close-range kill shows the claw marks: each stroke is drawn in along its
// length first (a quarter second), then torn wider, to two and a half to three
// times its width.
TEST_F(ShippedMotion, the_claw_marks_are_drawn_in_then_torn_wider) {
    play_level();
    auto* scratches = at("DamageCanvas/Scratches");
    ASSERT_NE(scratches, nullptr);
    ASSERT_EQ(scratches->transform().child_count(), 3);
    world.find_with_tag("Player")->send_message("kill_the_player");
    step();
    ASSERT_TRUE(scratches->active_in_hierarchy());
    auto fill_of = [](engine::GameObject* mark) {
        return mark->transform().find("Cut")->get_component<engine::Image>()->fill_amount;
    };
    engine::GameObject* mark = scratches->transform().child(0);
    step(8);  // a fifth of a second: being drawn, not yet widened
    EXPECT_GT(fill_of(mark), 0.3f);
    EXPECT_LT(fill_of(mark), 1.f);
    EXPECT_FLOAT_EQ(mark->transform().local_scale().x, 1.f);
    step(110);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* m = scratches->transform().child(i);
        EXPECT_FLOAT_EQ(fill_of(m), 1.f) << i;
        EXPECT_GE(m->transform().local_scale().x, 2.5f) << i;
        EXPECT_LE(m->transform().local_scale().x, 3.f) << i;
    }
}

// Out of rockets, the notice rises into place and goes as it arrives, each time.
TEST_F(ShippedMotion, the_out_of_rockets_notice_rises_and_goes_by_itself) {
    play_level();
    auto* notice = at("HudCanvas/OutOfRockets");
    ASSERT_NE(notice, nullptr);
    const engine::vec2 rest = notice->get_component<engine::RectTransform>()->anchored_position;
    for (int time = 0; time < 2; ++time) {
        notice->set_active(true);
        step(2);
        ASSERT_TRUE(notice->active_self()) << time;
        EXPECT_LT(notice->transform().local_position().y, rest.y - 10.f) << "below its place, rising";
        int frames = 0;
        while (notice->active_self() && frames < 200) {
            step();
            ++frames;
        }
        EXPECT_FALSE(notice->active_self()) << time;
        EXPECT_GT(frames, 30) << "on screen long enough to read";
        EXPECT_NEAR(notice->transform().local_position().y, rest.y, 2.f) << "it went where it stands";
    }
}

// The house interstitial's countdown pops in while the interstitial is up (when
// the plain pop-in holds still) and brings the AD tag half way.
TEST_F(ShippedMotion, the_house_ads_countdown_pops_in_while_the_house_ad_is_up) {
    load("1");
    step(2);
    auto* timer = at("HouseInterstitial/Timer");
    auto* tag = at("HouseInterstitial/AdTag");
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(tag, nullptr);
    timer->transform().parent()->set_active(true);
    game::play::house_interstitial_up = true;
    timer->set_active(true);
    step(2);
    EXPECT_LT(timer->transform().local_scale().x, 0.8f) << "starts small";
    EXPECT_FALSE(tag->active_self()) << "the tag waits for the pop-in";
    step(60);
    EXPECT_NEAR(timer->transform().local_scale().x, 1.f, 0.02f);
    EXPECT_TRUE(tag->active_self());
}

// A rocket, the player's or a vehicle's, leaves its launch puff where it was
// fired and flies on without it.
TEST_F(ShippedMotion, a_rocket_leaves_its_launch_puff_where_it_was_fired) {
    play_level();
    for (const char* kind : {"player_rocket", "vehicle_rocket"}) {
        SCOPED_TRACE(kind);
        leaves_its_puff(kind);
    }
}

void ShippedMotion::leaves_its_puff(const char* kind) {
    std::string err;
    auto rocket_template = engine::Assets::instance().get_template(kind, err);
    ASSERT_TRUE(rocket_template) << err;
    auto* made = world.instantiate(*rocket_template, {0.f, 50.f, 0.f}, engine::identity_rotation());
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->transform().find("LaunchPuff"), nullptr);
    // Handles: a player's rocket flies on by itself and may hit something and go.
    auto rocket = made->ref(), puff = made->transform().find("LaunchPuff")->ref();
    step();
    ASSERT_NE(puff.get(), nullptr);
    EXPECT_EQ(puff->transform().parent(), nullptr);
    const engine::vec3 fired_at = puff->transform().position();
    // Carried well away (a vehicle's rocket waits for its gun to aim it), if it is still there.
    if (rocket) rocket->transform().set_position(rocket->transform().position() + engine::vec3(0.f, 0.f, 30.f));
    step(5);
    ASSERT_NE(puff.get(), nullptr) << "the puff is not the rocket's to take along";
    EXPECT_NEAR(glm::length(puff->transform().position() - fired_at), 0.f, 1e-3f);
    EXPECT_GT(puff->transform().local_scale().x, 0.25f) << "swelling";
    step(60);
    EXPECT_EQ(puff.get(), nullptr) << "gone within a second";
}

// The chosen language's mark breathes at a third of its clip's speed.
TEST_F(ShippedMotion, the_chosen_languages_mark_breathes_slowly) {
    engine::prefs().set_int("language_selected", 1);
    load("main_menu");
    step(2);
    auto* list = at("MenuCanvas/Languages/List");
    ASSERT_NE(list, nullptr);
    list->transform().parent()->set_active(true);
    step(2);
    auto* anim = list->transform().find("Lang1")->get_component<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_FLOAT_EQ(anim->speed("pulse"), 0.3f);
}
