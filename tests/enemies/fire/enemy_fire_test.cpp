// Enemy projectiles, the infantry shot and the mounted weapon's fire cycle.
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "game/enemies/fire/enemy_bullet_mover.h"
#include "game/enemies/fire/enemy_weapon_controller.h"
#include "game/enemies/fire/infantry_shot.h"
#include "game/session/game_manager.h"
#include "game/session/tutorial.h"
#include "tests/support/game_test_support.h"

using game::enemy_bullet_mover;
using game::enemy_weapon_controller;

namespace {

// A player with a trigger volume 60 units down the +z axis, and projectile templates.
constexpr const char* kFireScene = R"({"objects": [
  {"name": "hud", "tag": "ingamegui", "components": [{"type": "InGameGUI"}]},
  {"name": "voice", "tag": "interactive_sound"},
  {"name": "Player", "tag": "Player", "position": [0, 0, 60],
   "components": [{"type": "BoxCollider", "is_trigger": true, "size": [2, 3, 2]}]}
]})";

// The box is 3 long and centred 1.5 behind the origin, so it reaches from the tip back to -3 and
// nothing sticks out in front. The frame-phase test depends on this trailing shape.
constexpr const char* kBullet = R"({"name": "bullet", "components": [
  {"type": "BoxCollider", "is_trigger": true, "size": [0.1, 0.1, 3], "center": [0, 0, -1.5]},
  {"type": "Rigidbody", "is_kinematic": true, "use_gravity": false},
  {"type": "enemy_bullet_mover"}]})";
// The rocket's damage is set here and must survive, while the infantry bullet's is worked out from
// the level.
constexpr const char* kRocket = R"({"name": "rocket", "components": [
  {"type": "SphereCollider", "is_trigger": true, "radius": 0.2},
  {"type": "Rigidbody", "is_kinematic": true, "use_gravity": false},
  {"type": "enemy_bullet_mover", "is_rocket": true, "damage": 9}]})";

class EnemyFire : public game_test::GameWorld {
protected:
    EnemyFire() {
        game_test::add_template("bullet", kBullet);
        game_test::add_template("rocket", kRocket);
        game::GameManager::level_no = 3;
        load(kFireScene);
        step();
    }
    engine::TemplateRef ref(const char* name) {
        std::string err;
        return {name, engine::Assets::instance().get_template(name, err)};
    }
    // The target is set between instantiating and the next step, so the projectile knows it from
    // its first frame. Without one it would stay where it was made.
    enemy_bullet_mover* shoot(const char* kind, engine::vec3 from, engine::vec3 to) {
        auto* o = world.instantiate(ref(kind), from, engine::identity_rotation());
        auto* m = o->get_component<enemy_bullet_mover>();
        m->target = to;
        return m;
    }
    // Gives the amounts of all damage messages since the log was last cleared, in order, so
    // comparing the whole list also checks how many hits there were.
    std::vector<float> hits() {
        std::vector<float> out;
        for (auto& e : log.messages("make_damage")) out.push_back(std::stof(e.fields.value("value", "0")));
        return out;
    }
};

TEST_F(EnemyFire, an_infantry_bullet_hurts_by_level_on_contact_and_flies_on_to_its_target) {
    struct Case {
        int level;
        float damage;
    };
    // The levels sit on both sides of each change: 5 and 6, 7 and 8, 9 and 10. Level 30 shows that
    // damage stops growing at 5.
    const Case cases[] = {{1, 2}, {3, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {9, 4}, {10, 5}, {11, 5}, {30, 5}};
    for (const auto& c : cases) {
        game::GameManager::level_no = c.level;
        log.events.clear();
        auto* m = shoot("bullet", {0, 0, 0}, {0, 0, 120});
        auto& obj = m->game_object();
        step(30);  // 0.5 s at 150 units per second: through the player at 60, not yet at 120
        EXPECT_FLOAT_EQ(m->damage, c.damage) << "level " << c.level;
        EXPECT_EQ(hits(), std::vector<float>{c.damage}) << "level " << c.level;
        EXPECT_TRUE(game_test::find_any(world, obj.name())) << "a contact does not remove the projectile";
        // After 75 units the bullet has 45 left, about 0.3 s or 18 frames, so the limit of 60 is
        // ample. The count that follows makes sure leaving the player's volume adds no second hit.
        ASSERT_TRUE(step_until([&] { return !game_test::find_any(world, "bullet"); }, 60));
        EXPECT_EQ(hits().size(), 1u);
    }
}

TEST_F(EnemyFire, a_bullet_that_stops_in_the_player_touches_him_on_every_frame_phase) {
    // Frames come at 60 a second and physics steps at 50, so one frame in six has no
    // step. A bullet ending its flight inside the player's volume (the trigger trails
    // its tip, so only the stop touches him) must hurt him whichever frame it stops
    // in: a soldier firing once a second from one spot always lands in the same one.
    for (int phase = 0; phase < 6; ++phase) {
        ASSERT_TRUE(step_until([&] { return world.time().frame_count % 6 == phase; }, 6));
        log.events.clear();
        // The flight of 60 units at 150 per second takes 0.4 s, or 24 frames. As that is a
        // multiple of 6, every firing phase leads to its own stopping phase and the loop covers
        // all six.
        shoot("bullet", {0, 0, 0}, {0, 0, 60});
        ASSERT_TRUE(step_until([&] { return !game_test::find_any(world, "bullet"); }, 60));
        EXPECT_EQ(hits(), std::vector<float>{2.f}) << "shot fired on frame phase " << phase;
    }
}

TEST_F(EnemyFire, a_projectile_without_a_target_waits_harmlessly_where_it_was_made) {
    auto* o = world.instantiate(ref("bullet"), {0, 0, 59}, engine::identity_rotation());
    // Two seconds at 150 units per second would be 300 units, so a bullet that had taken up a
    // default target would long since have moved.
    step(120);
    EXPECT_EQ(o->transform().position(), engine::vec3(0, 0, 59));
    EXPECT_TRUE(game_test::find_any(world, "bullet"));
}

TEST_F(EnemyFire, a_rocket_keeps_its_damage_and_splashes_seven_once_in_four_arrivals) {
    int rockets = 0, splashes = 0, explosions = 0;
    for (int i = 0; i < 200; ++i) {
        log.events.clear();
        // At x = 20 the rocket passes far outside the player's volume, which is 2 wide, so damage
        // logged here can only be splash and not contact.
        auto* m = shoot("rocket", {20, 0, 0}, {20, 0, 3});  // wide of the player
        EXPECT_FLOAT_EQ(m->damage, 9.f);
        ASSERT_TRUE(step_until([&] { return !game_test::find_any(world, "rocket"); }, 30));
        rockets += 1;
        for (float h : hits()) {
            EXPECT_FLOAT_EQ(h, 7.f);
            splashes += 1;
        }
        explosions += static_cast<int>(log.messages("show_explosion").size());
    }
    EXPECT_EQ(explosions, rockets);
    // One in four of 200 is 50, and 31 to 69 are accepted. The standard deviation is about 6, so
    // the margin is over three of them and chance alone will hardly ever fail the test.
    EXPECT_GT(splashes, rockets / 4 - 20);
    EXPECT_LT(splashes, rockets / 4 + 20);
}

TEST_F(EnemyFire, every_fifth_infantry_shot_flies_at_the_aim_point_and_the_others_miss_a_little) {
    auto* muzzle = world.create_object("muzzle");
    muzzle->transform().set_position({5, 1, 0});
    const engine::vec3 camera{0, 2, 60}, aim{0, 0.5f, 60};
    int count = 0;
    bool sideways[4] = {};
    for (int shot = 1; shot <= 60; ++shot) {
        // count is passed by reference and raised by the call, which is how the function knows
        // when the fifth shot is due.
        auto* m = game::infantry_shot(ref("bullet"), muzzle, camera, count, aim);
        ASSERT_TRUE(m);
        ASSERT_EQ(count, shot);
        EXPECT_EQ(m->game_object().transform().position(), muzzle->transform().position());
        if (shot % 5 == 0) {
            EXPECT_EQ(m->target, aim) << shot;
            continue;
        }
        const engine::vec3 miss = m->target - camera;
        EXPECT_EQ(miss.z, 0.f);
        EXPECT_EQ(miss.x, std::floor(miss.x));
        EXPECT_GE(miss.x, -2.f);
        EXPECT_LE(miss.x, 1.f);
        EXPECT_GE(miss.y, -1.5f);
        EXPECT_LE(miss.y, 0.5f);
        // The sideways miss is a whole number from -2 to 1, and adding 2 turns it into an index
        // from 0 to 3. Twelve of the 60 shots go to the aim point, which leaves 48 to fill the
        // four places.
        sideways[static_cast<int>(miss.x) + 2] = true;
    }
    for (bool seen : sideways) EXPECT_TRUE(seen) << "every sideways miss from -2 to 1 comes up";
    EXPECT_FALSE(game::infantry_shot(ref("bullet"), nullptr, camera, count, aim));
}

std::string shipped_template(const std::string& name) {
    std::ifstream f(std::string(VARNOK_CONTENT_DIR) + "/templates/" + name + ".json");
    std::stringstream text;
    // A file that cannot be opened gives an empty text here and no error, so a wrong name only
    // shows up later, when the template is used.
    text << f.rdbuf();
    return text.str();
}

TEST_F(EnemyFire, shipped_projectiles_fly_through_solid_cover_and_hurt_the_player_behind_it) {
    // Enemy shots fly straight to their point: walls, blockers and the ground in
    // between neither stop them nor set off the rocket's impact charge.
    game_test::add_template("rocket_explosion", R"({"name": "rocket_explosion"})");
    struct Case {
        const char* name;
        float damage;
    };
    // Bullets fly on through the player to their point; the rocket goes off on him.
    const Case cases[] = {{"enemy_bullet", 2}, {"vehicle_bullet", 2}, {"vehicle_rocket", 9}};
    // Cover, a wall and a hill's worth of untagged ground across the line of fire.
    const std::pair<const char*, float> covers[] = {{"blocker", 15}, {"wall", 25}, {"Untagged", 35}};
    // The boxes stand at 15, 25 and 35, all between the muzzle and the player at 60, and are large
    // enough for the line of fire at height 0.5 to cross each of them.
    for (const auto& [tag, z] : covers) {
        auto* cover = world.create_object(std::string("cover_") + tag);
        cover->set_tag(tag);
        cover->transform().set_position({0, 0, z});
        cover->add_component<engine::BoxCollider>()->size = {6, 6, 2};
    }
    step();
    for (const auto& c : cases) {
        game_test::add_template(c.name, shipped_template(c.name));
        log.events.clear();
        // The target lies 15 units behind the player, so the damage must come from contact on the
        // way. A rocket set off by the first cover would end at 15, far short of him.
        shoot(c.name, {0, 0.5f, 0}, {0, 0.5f, 75});
        ASSERT_TRUE(step_until([&] { return !game_test::find_any(world, c.name); }, 60)) << c.name;
        EXPECT_EQ(hits(), std::vector<float>{c.damage}) << c.name;
    }
}

class MountedWeapon : public EnemyFire {
protected:
    // The fields are filled in before the step, so the weapon finds them all when it starts. The
    // muzzle is looked up by path, which requires that only one object named gun exists at a time.
    enemy_weapon_controller* weapon(bool has_rocket, float min_distance = 0.f) {
        auto* o = world.create_object("gun");
        world.create_object("muzzle", o);
        auto* w = o->add_component<enemy_weapon_controller>();
        w->has_rocket = has_rocket;
        w->bullet_prefab = ref("bullet");
        w->rocket_prefab = ref("rocket");
        w->bullet_pos = {world.find("gun/muzzle")->ref()};
        w->min_distance = min_distance;
        step();
        return w;
    }
};

TEST_F(MountedWeapon, bullet_mode_fires_at_most_once_a_frame_and_redraws_after_fifty) {
    // The seed must be set before weapon() is called, because the mode is drawn during the
    // weapon's first frame. A draw of 0 means bullets, and the next test uses 1 for rockets.
    game_test::seed_giving(0, 0, 2);  // starts in bullet mode
    auto* w = weapon(true);
    ASSERT_FALSE(w->fire_rocket_on);
    w->start_firing();
    double last = -1;
    int bullets = 0;
    std::int64_t last_frame = -1;
    while (bullets < 50) {
        step();
        for (auto& e : log.spawns("bullet")) {
            // The log keeps every spawn since the start, so those up to the last counted frame are
            // passed over.
            if (e.frame <= last_frame) continue;
            ASSERT_NE(e.frame, last_frame);
            if (last >= 0) {
                // Two frames are only 0.033 s, so at 60 frames a second the bullets come at least
                // three frames apart.
                EXPECT_GT(e.time - last, 0.04 - 1e-6);
            }
            last = e.time;
            last_frame = e.frame;
            bullets += 1;
        }
        // A second bullet in one frame would be passed over by the loop above, but it would make
        // the log longer than the count and fail here.
        ASSERT_EQ(log.spawns("bullet").size(), static_cast<std::size_t>(bullets));
        // The fiftieth bullet sets the counter back to 0, so it is left out here and checked after
        // the loop.
        if (bullets < 50) {
            EXPECT_EQ(w->number_of_fire, bullets);
        }
    }
    EXPECT_EQ(w->number_of_fire, 0) << "the fiftieth bullet redraws the mode";
    EXPECT_TRUE(log.spawns("rocket").empty());
}

TEST_F(MountedWeapon, rocket_mode_fires_one_rocket_after_three_seconds_and_redraws_each_time) {
    game_test::seed_giving(1, 0, 2);
    auto* w = weapon(true);
    ASSERT_TRUE(w->fire_rocket_on);
    EXPECT_FLOAT_EQ(w->fire_rate, 3.f);
    w->start_firing();
    ASSERT_TRUE(step_until([&] { return !log.spawns("rocket").empty(); }, 60 * 4));
    EXPECT_GT(log.spawns("rocket")[0].time, 3.0);
    // The window after three seconds is one and a half frames, or 0.025 s. The clock runs from the
    // start of the world, so the frames stepped during setup count too.
    EXPECT_LT(log.spawns("rocket")[0].time, 3.0 + 1.5 / 60);
    EXPECT_EQ(w->number_of_fire, 0) << "every rocket redraws the mode";
    EXPECT_EQ(log.messages("Rocket_Vocals").size(), 1u);
    auto* rocket = world.find("rocket")->get_component<enemy_bullet_mover>();
    // The rocket is aimed at the player's position plus a scatter of 0 to 3 units to the side and
    // upwards.
    const engine::vec3 off = rocket->target - engine::vec3(0, 0, 60);
    EXPECT_GE(off.x, 0.f);
    EXPECT_LE(off.x, 3.f);
    EXPECT_GE(off.y, 0.f);
    EXPECT_LE(off.y, 3.f);
}

TEST_F(MountedWeapon, switches_itself_on_near_the_player_and_holds_fire_for_the_tutorial) {
    auto* far = weapon(false, 10.f);
    step(30);
    EXPECT_FALSE(far->can_fire) << "the player is 60 units away";
    // The first gun has to go, or the path gun/muzzle could find its muzzle when the second one is
    // built.
    engine::destroy(&far->game_object());
    step();
    game::tutorial::tut_heli = true;
    // The range of 61 is just over the 60 units to the player. The weapon switches itself on
    // without start_firing, and the tutorial flag alone holds back its fire.
    auto* near = weapon(false, 61.f);
    step(6);
    EXPECT_TRUE(near->can_fire);
    step(60);
    EXPECT_TRUE(log.spawns("bullet").empty());
    game::tutorial::tut_heli = false;
    step(2);
    // Two frames, 0.033 s, are shorter than the gap between bullets, so exactly one comes: the
    // weapon was ready to fire and did not save up shots while held.
    EXPECT_EQ(log.spawns("bullet").size(), 1u);
}

}  // namespace
