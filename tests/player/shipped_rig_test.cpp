// The player's rig and HUD as the gameplay scene ships them: behaviours whose key
// line could once be deleted with the whole suite green.
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/player/gun.h"
#include "game/player/gun_handdle.h"
#include "game/session/game_manager.h"
#include "game/session/tutorial.h"
#include "game/shared/profile_keys.h"
#include "tests/support/game_test_support.h"

namespace {

class ShippedRig : public game_test::GameWorld {
protected:
    void play(int level = 2) {
        game::tutorial::is_tut_running = game::tutorial::tut_heli = false;
        game::GameManager::level_no = level;
        std::string err;
        ASSERT_TRUE(world.load_scene("1", &err)) << err;
        step(2);
        press("StartCanvas/StartPanel/StartButton");
        step(40);  // past the opening swing
    }
    void press(const char* path) {
        auto* o = world.find(path);
        ASSERT_NE(o, nullptr) << path;
        o->get_component<engine::Button>()->press();
    }
    game::GunHanddle* holder() { return world.find_with_tag("Player")->get_component<game::GunHanddle>(); }
    game::Gun* gun() { return holder()->CurrentGun.get(); }
};

// The scope hides the weapon view (its camera) while zoomed, and brings it back.
TEST_F(ShippedRig, zooming_hides_the_weapon_view_and_unzooming_shows_it) {
    play();
    auto* weapon_view = world.find("Player/Head/MainCamera/WeaponCamera")->get_component<engine::Camera>();
    ASSERT_NE(weapon_view, nullptr);
    EXPECT_TRUE(weapon_view->enabled());
    auto* icon = world.find("HudCanvas/ZoomButton")->get_component<engine::Image>();
    EXPECT_EQ(icon->sprite, "hud_icons:zoom_in");
    press("HudCanvas/ZoomButton");
    step(2);
    EXPECT_TRUE(game::Gun::Zooming);
    EXPECT_FALSE(weapon_view->enabled());
    // The button's glass tells what the next tap does.
    EXPECT_EQ(icon->sprite, "hud_icons:zoom_out");
    EXPECT_EQ(icon->pressed_sprite, "hud_icons:zoom_out_pressed");
    press("HudCanvas/ZoomButton");
    step(2);
    EXPECT_TRUE(weapon_view->enabled());
    EXPECT_EQ(icon->sprite, "hud_icons:zoom_in");
}

// The rifle in hand sways: its place in the hand moves a little while it is held.
TEST_F(ShippedRig, the_weapon_in_hand_sways) {
    play();
    ASSERT_NE(gun(), nullptr);
    const engine::vec3 first = gun()->transform().local_position();
    float moved = 0.f;
    for (int i = 0; i < 120; ++i) {
        step();
        moved = std::max(moved, glm::distance(gun()->transform().local_position(), first));
    }
    EXPECT_GT(moved, 2e-4f);
    EXPECT_LT(moved, 0.1f) << "a sway, not a swing";
}

// The bird's kill sequence hides the gun and leaves the zoom.
TEST_F(ShippedRig, hide_gun_puts_the_weapon_away_and_leaves_the_zoom) {
    play();
    press("HudCanvas/ZoomButton");
    step(2);
    ASSERT_TRUE(game::Gun::Zooming);
    auto* shown = &gun()->game_object();
    world.find_with_tag("Player")->send_message("hide_gun");
    EXPECT_FALSE(game::Gun::Zooming);
    EXPECT_FALSE(shown->active_self());
}

// Each weapon's scope has a reticle of its own: zoomed, the scope shows the one of
// the gun in hand and no other, also after a switch made while zoomed.
TEST_F(ShippedRig, the_scope_shows_the_reticle_of_the_gun_in_hand_only) {
    play();
    const std::vector<std::string> reticles = {"Reticle_Launcher", "Reticle_1", "Reticle_2", "Reticle_3",
                                               "Reticle_4", "Reticle_5"};
    auto shown = [&] {
        std::vector<std::string> out;
        for (const auto& r : reticles)
            if (world.find("HudCanvas/Scope/" + r)->active_in_hierarchy()) out.push_back(r);
        return out;
    };
    for (int slot : {1, 2, 3, 4, 5, 0}) {
        SCOPED_TRACE(slot);
        holder()->SwitchGun(slot);
        step();
        EXPECT_TRUE(shown().empty());
        press("HudCanvas/ZoomButton");
        step(2);
        ASSERT_TRUE(game::Gun::Zooming);
        EXPECT_EQ(shown(), std::vector<std::string>{reticles[static_cast<std::size_t>(slot)]});
        if (slot == 3) {
            holder()->SwitchGun(4);  // a switch while zoomed leaves the zoom, and the reticle with it
            step();
            press("HudCanvas/ZoomButton");
            step(2);
            EXPECT_EQ(shown(), std::vector<std::string>{"Reticle_4"});
        }
        press("HudCanvas/ZoomButton");
        step(2);
        EXPECT_TRUE(shown().empty());
    }
}

// An item button with none left opens the level's store instead.
TEST_F(ShippedRig, an_item_button_with_none_left_opens_the_store) {
    for (const char* button : {"HudCanvas/Items/AirStrikeButton", "HudCanvas/Items/MedicKitButton"}) {
        SCOPED_TRACE(button);
        game::profile::set(game::profile::air_strike_count, 0);
        game::profile::set(game::profile::medic_pack_count, 0);
        play();
        auto* store = game_test::find_any(world, "Store");
        ASSERT_NE(store, nullptr);
        EXPECT_FALSE(store->active_in_hierarchy());
        press(button);
        step();
        EXPECT_TRUE(store->active_in_hierarchy());
    }
}

}  // namespace
