// The seeker's lock marker: where it shows, which picture, and when it goes.
#include <functional>
#include <string>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/enemies/waves/enemy_spawner.h"
#include "game/kit/WeaponLauncher.h"
#include "game/kit/lock_on_marker.h"
#include "game/session/in_game_gui.h"
#include "tests/support/game_test_support.h"

namespace {

using engine::vec2;
using engine::vec3;
using State = game::lock_on_marker::State;

// Fixture with a launcher under the camera and two enemies that start behind it, so nothing can be
// locked until a test moves one to the front. The accessors look objects up afresh on each call,
// since SetUp may run again within a test and replace the whole scene.
class LockMarker : public game_test::GameWorld {
protected:
    LockMarker() {
        // Not the canvas's reference size: the marker is placed in canvas units.
        engine::Input::instance().reset();
        // One and a half times the canvas's own units, so the 80 unit marker is 120 pixels wide
        // when drawn; a mix-up of units and pixels shows up as a wrong size or place.
        engine::Input::instance().set_screen_size(1920, 1080);
    }
    ~LockMarker() override { engine::Input::instance().reset(); }

    // Also called directly by a test that needs a fresh scene for each of its cases, so it must
    // set up everything it depends on.
    void SetUp() override {
        game::enemy_spawner::max_rockets = 3;
        load(R"({"objects": [
          {"name": "HUD", "tag": "ingamegui", "components": [{"type": "InGameGUI"}]},
          {"name": "HudPanel"},
          {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "field_of_view": 60}], "children": [
            {"name": "Launcher", "components": [{"type": "WeaponLauncher", "is_rocket_launcher": true, "Seeker": true,
              "TimeToLock": 1, "DistanceLock": 200, "AimDirection": 0.8,
              "TargetLockOnTexture": "lock_on", "TargetLockedTexture": "locked"}]}]},
          {"name": "Drone", "tag": "Enemy", "position": [0, 0, -50]},
          {"name": "Far", "tag": "Enemy", "position": [0, 0, -300]},
          {"name": "Canvas", "components": [{"type": "Canvas"},
            {"type": "lock_on_marker", "launcher": "Cam/Launcher", "marker": "Canvas/Marker", "hud_panel": "HudPanel",
             "wait_scale": 2}], "children": [
            {"name": "Marker", "components": [{"type": "RectTransform", "size_delta": [80, 80]}, {"type": "Image"}]}]}]})");
        step();
        hud()->Mode = game::PlayMode::playing;
    }

    game::InGameGUI* hud() { return world.find("HUD")->get_component<game::InGameGUI>(); }
    // any() and not find(), because tests switch the launcher off and still need to reach it; the
    // marker is looked up the same way while hidden.
    game::WeaponLauncher* launcher() { return any("Launcher")->get_component<game::WeaponLauncher>(); }
    game::lock_on_marker* lock() { return world.find("Canvas")->get_component<game::lock_on_marker>(); }
    engine::GameObject* marker() { return any("Marker"); }
    engine::GameObject* drone() { return world.find("Drone"); }
    std::string picture() { return marker()->get_component<engine::Image>()->sprite; }
    float size() { return marker()->get_component<engine::RectTransform>()->rect().size().x; }
    // Where the marker's centre is drawn against where the drone is seen.
    float off_target() {
        // Both points are in screen pixels. The z of the projected point is dropped, so this says
        // nothing about whether the drone is in front of the camera.
        const vec3 seen = engine::Camera::main()->world_to_screen_point(drone()->transform().position());
        return glm::distance(marker()->get_component<engine::RectTransform>()->rect().center(), vec2(seen));
    }
    // Brings the drone into view and waits out the lock.
    void lock_on_drone() {
        // Straight ahead at 50, well within the DistanceLock of 200. The 120 frames are 2 s, twice
        // the TimeToLock. ASSERT_TRUE returns from this helper alone, so a caller goes on to check
        // the marker or the target itself.
        drone()->transform().set_position({0, 0, 50});
        ASSERT_TRUE(step_until([&] { return lock()->state() == State::locked; }, 120));
    }
};

TEST_F(LockMarker, waits_closing_in_on_a_target_that_comes_into_view_then_locks_and_follows_it) {
    // Three times the lock time with no target. Were the lock's clock to run during it, the drone
    // would be locked on its first frame in view instead of waiting.
    step(3 * 60);  // a quiet spell: nothing in the cone
    EXPECT_EQ(lock()->state(), State::hidden);
    EXPECT_FALSE(marker()->active_self());

    drone()->transform().set_position({0, 0, 50});
    step();
    EXPECT_EQ(lock()->state(), State::waiting) << "the lock takes its time on a target that just came into view";
    EXPECT_TRUE(marker()->active_in_hierarchy());
    EXPECT_EQ(picture(), "lock_on");
    EXPECT_FALSE(launcher()->target);
    EXPECT_LT(off_target(), 1.f);
    const float wide = size();
    // 2 x 80 x 1.5 = 240 pixels. The tolerance of 8 leaves room for what the marker has already
    // closed in during this first frame.
    EXPECT_NEAR(wide, 2 * 80 * 1.5f, 8.f) << "twice its size, in pixels of a 1.5x canvas";
    // Half of the one second lock, so the width must lie strictly between 240 and the final 120.
    step(30);
    EXPECT_EQ(lock()->state(), State::waiting);
    EXPECT_LT(size(), wide) << "closing in";
    EXPECT_GT(size(), 80 * 1.5f);

    ASSERT_TRUE(step_until([&] { return lock()->state() == State::locked; }, 60));
    EXPECT_EQ(launcher()->target.get(), drone());
    EXPECT_EQ(lock()->marked(), drone());
    EXPECT_EQ(picture(), "locked");
    EXPECT_NEAR(size(), 80 * 1.5f, 0.5f);

    // The cosines of these points' angles off the camera's axis are about 0.98, 0.96 and 0.94, all
    // above the AimDirection of 0.8, so the lock should hold. One frame per move shows that the
    // marker does not trail behind.
    for (vec3 p : {vec3(12, 6, 60), vec3(-20, -4, 70), vec3(5, 15, 45)}) {
        drone()->transform().set_position(p);
        step();
        ASSERT_EQ(lock()->state(), State::locked) << p.x;
        EXPECT_LT(off_target(), 1.f) << "on the drone at " << p.x << ", " << p.y;
    }
}

TEST_F(LockMarker, goes_when_the_lock_is_lost_or_cannot_be_used) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // Each change breaks one condition and leaves the others met: (60, 0, 10) is only about 61
    // away but far to the side, while (0, 0, 260) is dead ahead but past 200. The lambdas look
    // their objects up when run, after the scene has been reloaded.
    const Case cases[] = {
        {"the drone leaves the cone", [this] { drone()->transform().set_position({60, 0, 10}); }},
        {"the drone flies out of range", [this] { drone()->transform().set_position({0, 0, 260}); }},
        {"the drone is destroyed", [this] { world.destroy(drone()); }},
        {"the launcher is put away", [this] { any("Launcher")->set_active(false); }},
        {"the rockets are spent", [this] { launcher()->rockets_remaining = 0; }},
        {"play is paused", [this] { hud()->Mode = game::PlayMode::paused; }},
        {"the playing HUD is hidden", [this] { world.find("HudPanel")->set_active(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Reloads the scene, so a destroyed drone or a hidden panel from the case before does not
        // decide this one.
        SetUp();
        lock_on_drone();
        ASSERT_TRUE(marker()->active_self());
        c.change();
        step(2);  // a destroyed object goes at the end of a frame
        EXPECT_EQ(lock()->state(), State::hidden);
        EXPECT_FALSE(marker()->active_self());
    }
}

TEST_F(LockMarker, a_target_beyond_reach_shows_nothing_and_does_not_keep_a_nearer_one_from_locking) {
    // Dead ahead but 300 away against a reach of 200, so distance alone rules it out. It stays
    // there while the drone is brought in at 50.
    world.find("Far")->transform().set_position({0, 0, 300});
    step(3 * 60);
    EXPECT_EQ(lock()->state(), State::hidden) << "beyond the lock's reach";
    lock_on_drone();
    EXPECT_EQ(launcher()->target.get(), drone());
    step(60);
    EXPECT_EQ(lock()->state(), State::locked) << "the lock holds";
}

// The launcher is away for half a second, and a single frame after its return the marker is locked
// again, with no second wait of TimeToLock.
TEST_F(LockMarker, shows_again_locked_when_the_launcher_is_taken_up_with_the_target_still_in_view) {
    lock_on_drone();
    any("Launcher")->set_active(false);
    step(30);
    EXPECT_FALSE(marker()->active_self());
    any("Launcher")->set_active(true);
    step();
    EXPECT_EQ(lock()->state(), State::locked);
    EXPECT_TRUE(marker()->active_self());
    EXPECT_LT(off_target(), 1.f);
}

}  // namespace
