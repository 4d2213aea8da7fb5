// Projectile impact: contact and fuse rules, direct hits and area blasts on
// destructible objects, and the start-up pushes and debris of explosion effects.
#include <glm/geometric.hpp>

#include <string>

#include "engine/physics/rigidbody.h"
#include "game/enemies/damage/DamageManager.h"
#include "game/enemies/impact/Damage.h"
#include "game/enemies/impact/ExplosionObject.h"
#include "game/session/game_manager1.h"
#include "tests/support/game_test_support.h"

namespace {

using engine::vec3;

// A projectile flying along +X from x = -4 at 10 units per second, gravity off.
std::string projectile(const std::string& name, const std::string& tag, const std::string& damage_fields,
                       float x = -4.f, float speed = 10.f) {
    // The damage fields are pasted straight after the component's type, so a non-empty argument
    // has to begin with a comma: `, "Damage": 20` yields {"type": "Damage", "Damage": 20}. The
    // "speed" key sits beside the components and is meant for scene(), which takes it out before
    // the world loads the object.
    return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": [)" + std::to_string(x) +
           R"(, 1, 0], "components": [
        {"type": "SphereCollider", "radius": 0.25},
        {"type": "Rigidbody", "use_gravity": false},
        {"type": "Damage")" + damage_fields + R"(}], "speed": )" + std::to_string(speed) + "}";
}

// Tests build a scene from JSON strings, advance it with step() and then judge it by what is left
// in the world and by the spawns and messages in the log. A template is logged under its own name
// but its object carries another, so spawns are counted as "imp_effect" while the living object is
// looked up as "effect".
class Impact : public game_test::GameWorld {
protected:
    void SetUp() override {
        game_test::add_template("imp_effect", R"({"name": "effect"})");
        // With gravity off and a trigger for a collider, a piece neither falls nor bounces off its
        // neighbours, so a velocity seen on it comes from the explosion's push.
        game_test::add_template("imp_piece", R"({"name": "piece", "components": [
            {"type": "BoxCollider", "is_trigger": true}, {"type": "Rigidbody", "use_gravity": false}]})");
    }
    // Loads the objects and sets every body's velocity along +X from its "speed".
    void scene(const std::vector<std::string>& objects) {
        std::string json = R"({"objects": [)";
        // Speeds are set aside by object name, because the bodies they belong to exist only after
        // load().
        std::vector<std::pair<std::string, float>> speeds;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            auto j = nlohmann::json::parse(objects[i]);
            if (j.contains("speed")) {
                speeds.emplace_back(j["name"], j["speed"].get<float>());
                // Removed so that the loader gets only the object's own description.
                j.erase("speed");
            }
            if (i) json += ',';
            json += j.dump();
        }
        load(json + "]}");
        // Runs before the first step, so a projectile moves at full speed from the start. An
        // object given a "speed" needs a Rigidbody and a name of its own, since it is found again
        // by that name and the body is used without a check.
        for (auto& [name, speed] : speeds)
            world.find(name)->get_component<engine::Rigidbody>()->set_velocity({speed, 0, 0});
    }
    bool gone(const char* name) { return any(name) == nullptr; }
};

// The two start 6 m apart and close at 20 m/s. Less the two radii of 0.25 that is 5.5 m, or about
// 17 steps at 60 a second, so 40 steps carry them well past the meeting point whether or not they
// go off.
TEST_F(Impact, projectiles_of_one_tag_pass_each_other_while_other_tags_go_off) {
    struct Case {
        const char* other_tag;
        bool both_go_off;
    };
    for (auto c : {Case{"Bullet", false}, Case{"Untagged", true}}) {
        scene({projectile("a", "Bullet", "", -3.f, 10.f), projectile("b", c.other_tag, "", 3.f, -10.f)});
        step(40);
        EXPECT_EQ(gone("a"), c.both_go_off) << c.other_tag;
        EXPECT_EQ(gone("b"), c.both_go_off) << c.other_tag;
    }
}

TEST_F(Impact, fuse_only_projectile_ignores_contacts_but_for_marks_and_explode_then_goes_off_on_time) {
    scene({R"({"name": "shooter", "position": [-10, 0, 0], "components": [{"type": "BoxCollider"}]})",
           projectile("fused", "Untagged", R"(, "HitedActive": false, "TimeActive": 1.5, "Owner": "shooter")"),
           R"({"name": "wall", "tag": "wall", "position": [-2, 1, 0], "components": [{"type": "BoxCollider", "size": [0.3, 4, 4]}]})",
           R"({"name": "truck", "tag": "Enemy", "position": [-2, 1, 0], "components": [{"type": "BoxCollider", "size": [0.3, 4, 4]},
              {"type": "DamageManager", "HP": 10}]})"});
    // The fuse time is compared with the clock of this very step, so the clock has to be read
    // before any further step.
    step();
    const double fuse_start = world.time().time;
    auto* dmg = world.find("fused")->get_component<game::Damage>();
    EXPECT_NEAR(dmg->timetemp, fuse_start, 1e-6) << "the owner has a collider: the fuse starts now";
    // The wall and the enemy stand in one place: both contacts begin together.
    ASSERT_TRUE(step_until([&] { return dmg->should_show_effect; }, 60));
    EXPECT_FALSE(gone("fused"));
    step();
    EXPECT_EQ(log.messages("explode").size(), 1u) << "the enemy it touched";
    EXPECT_EQ(world.find("truck")->get_component<game::DamageManager>()->HP, 10) << "no direct hit";
    ASSERT_TRUE(step_until([&] { return gone("fused"); }, 200));
    // The fuse can run out only on a step, so the end may be seen up to one step late. The
    // tolerance of 0.025 s is one and a half steps.
    EXPECT_NEAR(world.time().time - fuse_start, 1.5, 1.5 / 60);
}

TEST_F(Impact, direct_hit_takes_hit_points_and_destroys_below_one) {
    scene({projectile("shot", "Bullet", R"(, "Damage": 20)"),
           R"({"name": "crate", "position": [0, 1, 0], "components": [{"type": "BoxCollider"},
              {"type": "DamageManager", "Effect": "imp_effect", "HP": 20}]})"});
    ASSERT_TRUE(step_until([&] { return gone("shot"); }, 60));
    EXPECT_TRUE(gone("crate")) << "20 on 20 leaves 0, and below 1 it goes";
    EXPECT_EQ(log.spawns("imp_effect").size(), 1u);

    struct Case {
        int hp;
        std::vector<int> hits;
        int left;
        int deaths;  // Dead() calls, seen as effects left behind
    };
    // From 21 a hit of 20 leaves 1 and the crate lives. From 20 it leaves 0, which is a death, and
    // the next 5 still counts: -5 and a second death. From 20 a hit of 25 goes straight to -5, and
    // below zero the next 5 is ignored, so one death. At -1 nothing is taken and nobody dies.
    const Case cases[] = {{21, {20}, 1, 0}, {20, {20, 5}, -5, 2}, {20, {25, 5}, -5, 1}, {-1, {20}, -1, 0}};
    for (auto& c : cases) {
        log.events.clear();
        scene({R"({"name": "crate", "components": [{"type": "DamageManager", "Effect": "imp_effect", "HP": )" +
               std::to_string(c.hp) + "}]}"});
        auto* crate = world.find("crate");
        // No step comes between the hits, so a crate that has just died is still there to receive
        // the next one and to have its HP read.
        for (int h : c.hits) crate->send_message("ApplyDamage", h);
        EXPECT_EQ(crate->get_component<game::DamageManager>()->HP, c.left) << "from " << c.hp;
        EXPECT_EQ(log.spawns("imp_effect").size(), static_cast<std::size_t>(c.deaths)) << "from " << c.hp;
        step();
    }
}

TEST_F(Impact, dead_effect_hangs_under_the_object_named_parent) {
    scene({R"({"name": "parent"})",
           R"({"name": "crate", "position": [2, 0, 0], "components": [{"type": "DamageManager", "Effect": "imp_effect", "HP": 5}]})"});
    step();
    // 5 on 5 leaves 0, which is already a death. The effect is spawned and attached inside this
    // call, so the parent is checked without another step.
    world.find("crate")->send_message("ApplyDamage", 5);
    ASSERT_EQ(world.find("parent")->transform().child_count(), 1);
    EXPECT_EQ(world.find("parent")->transform().child(0)->transform().position(), vec3(2, 0, 0));
}

// The rocket stands still at x = -0.5 with a radius of 5. "near" is 3.5 m away and "loose" about
// 3, both inside; "far" at 8.5 m and "distant" at 9 are outside.
TEST_F(Impact, blast_damages_destructibles_and_pushes_bodies_inside_its_radius_only) {
    scene({projectile("rocket", "Bullet", R"(, "Explosive": true, "ExplosionRadius": 5, "Damage": 30)", -0.5f, 0.f),
           R"({"name": "near", "position": [3, 1, 0], "components": [{"type": "BoxCollider"}, {"type": "DamageManager"}]})",
           R"({"name": "far", "position": [8, 1, 0], "components": [{"type": "BoxCollider"}, {"type": "DamageManager"}]})",
           R"({"name": "loose", "position": [0, 1, 3], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "use_gravity": false}]})",
           R"({"name": "distant", "position": [0, 1, 9], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "use_gravity": false}]})"});
    step();
    // Set off by message, since a rocket at rest with nothing touching it would have no contact to
    // do it.
    world.find("rocket")->send_message("Active");
    step(2);
    EXPECT_TRUE(gone("rocket"));
    // The full 30 comes off the default 100, with no reduction for the 3.5 m between them.
    EXPECT_EQ(world.find("near")->get_component<game::DamageManager>()->HP, 70);
    EXPECT_EQ(world.find("far")->get_component<game::DamageManager>()->HP, 100);
    auto v = world.find("loose")->get_component<engine::Rigidbody>()->velocity();
    EXPECT_GT(v.z, 0.f) << "pushed away from the blast";
    // Both objects are at height 1, so a push along the line between them would have no upward
    // part; the lift is an addition of the blast itself.
    EXPECT_GT(v.y, 0.f) << "and lifted";
    EXPECT_EQ(world.find("distant")->get_component<engine::Rigidbody>()->velocity(), vec3(0.f));
}

// The limit lies between the two cases: 81 alerts the soldiers and 80 does not. They stand more
// than 90 m from the ground block, so the message does not depend on being near the impact.
TEST_F(Impact, heavy_projectile_sends_explode_with_its_position_to_every_soldier) {
    for (int damage : {81, 80}) {
        scene({projectile("shell", "Bullet", R"(, "Damage": )" + std::to_string(damage)),
               R"({"name": "ground", "position": [0, 1, 0], "components": [{"type": "BoxCollider"}]})",
               R"({"name": "s1", "tag": "enemy_soldier", "position": [50, 0, 80]})",
               R"({"name": "s2", "tag": "enemy_soldier", "position": [-90, 0, 10]})"});
        // Cleared after loading, so that only what the shell causes in flight and on impact is
        // counted.
        log.events.clear();
        lines.clear();
        ASSERT_TRUE(step_until([&] { return gone("shell"); }, 60));
        auto sent = log.messages("explode");
        if (damage == 80) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0].fields["to"], "s1");
        EXPECT_EQ(sent[1].fields["to"], "s2");
        EXPECT_EQ(lines.count("HERE"), 2);
    }
}

// A seeker that strikes or burns out is seen going off: an explosive shows its
// effect whenever it goes off, once, even when a contact and "show_explosion" meet;
// a projectile that is not explosive shows nothing of itself.
TEST_F(Impact, an_explosive_that_goes_off_shows_its_effect_once) {
    for (bool explosive : {true, false}) {
        SCOPED_TRACE(explosive ? "explosive" : "plain");
        // The std::string is needed because the text after the plus is a plain character pointer,
        // and two of those cannot be added.
        scene({projectile("rocket", "Bullet",
                          std::string(R"(, "Effect": "imp_effect", "ExplosionRadius": 1, "Explosive": )") +
                              (explosive ? "true" : "false"),
                          2.f, 0.f)});
        log.events.clear();
        step();
        // Both messages go out in one frame, while the rocket still exists to take the second. For
        // the explosive the effect must not double; for the plain one it comes from
        // "show_explosion" alone, hence one in both cases.
        world.find("rocket")->send_message("Active");
        world.find("rocket")->send_message("show_explosion");
        step();
        EXPECT_EQ(log.spawns("imp_effect").size(), 1u) << "once, whichever set it off first";
        log.events.clear();
        scene({projectile("rocket", "Bullet",
                          std::string(R"(, "Effect": "imp_effect", "ExplosionRadius": 1, "Explosive": )") +
                              (explosive ? "true" : "false"),
                          2.f, 0.f)});
        step();
        world.find("rocket")->send_message("Active");
        step();
        // With "Active" alone the two kinds differ: the explosive shows its effect and the plain
        // projectile does not.
        EXPECT_EQ(log.spawns("imp_effect").size(), explosive ? 1u : 0u);
    }
}

TEST_F(Impact, show_explosion_leaves_the_effect_for_three_seconds) {
    scene({projectile("rocket", "Bullet", R"(, "Effect": "imp_effect")", 2.f, 0.f)});
    step();
    world.find("rocket")->send_message("show_explosion");
    auto spawned = log.spawns("imp_effect");
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(game_test::spawn_position(spawned[0]), vec3(2, 1, 0));
    // 179 steps are 2.98 seconds, just short of the three; the two after them reach 3.02, just
    // past.
    step(179);
    EXPECT_FALSE(gone("effect"));
    step(2);
    EXPECT_TRUE(gone("effect"));
}

TEST_F(Impact, debris_scatters_around_the_effect_with_its_scale_and_lifetime) {
    struct Case {
        bool random_scale;
        int scale;
    };
    // A fixed scale is taken as it is, so 3 gives exactly 3. A random one is drawn from 1 up to
    // but not including Scale, so with 6 a piece may be 1 or 5.9 but not 6.
    for (auto c : {Case{false, 3}, Case{true, 6}}) {
        log.events.clear();
        scene({R"({"name": "boom", "position": [10, 5, 0], "components": [{"type": "ExplosionObject", "Prefab": "imp_piece",
                  "Num": 12, "LifeTimeObject": 1, "Force": [100, 200, 100], "RandomScale": )" +
               std::string(c.random_scale ? "true" : "false") + R"(, "Scale": )" + std::to_string(c.scale) + "}]}"});
        step(2);
        auto pieces = log.spawns("imp_piece");
        ASSERT_EQ(pieces.size(), 12u);
        // The log only tells that pieces were spawned; scale, position and velocity have to be
        // read from the living objects. These pointers are good only until the pieces expire, so
        // they are not used after the long step below.
        std::vector<engine::GameObject*> live;
        world.for_each_object([&](engine::GameObject* o) {
            if (o->name() == "piece") live.push_back(o);
        });
        ASSERT_EQ(live.size(), 12u);
        for (auto* p : live) {
            const vec3 off = p->transform().position() - vec3(10, 5, 0);
            const float s = p->transform().local_scale().x;
            if (c.random_scale) {
                EXPECT_GE(s, 1.f);
                EXPECT_LT(s, 6.f);
            } else {
                EXPECT_EQ(s, 3.f);
            }
            EXPECT_NE(p->get_component<engine::Rigidbody>()->velocity(), vec3(0.f)) << "pushed";
            // The scatter reaches further up than down: about one metre below the centre and two
            // above. The extra tenth leaves room for the distance a piece has already flown.
            EXPECT_GE(off.y, -1.1f);
            EXPECT_LE(off.y, 2.1f);
            EXPECT_LE(std::abs(off.x), 1.1f);
        }
        // With the two steps above this makes 62, or 1.03 seconds, just beyond the one second
        // lifetime.
        step(60);
        int left = 0;
        world.for_each_object([&](engine::GameObject* o) { left += o->name() == "piece"; });
        EXPECT_EQ(left, 0) << "each piece lives LifeTimeObject seconds";
    }
}

// The effect acts on its own at start-up, without a message. It sits at the origin, so a push away
// from it sends the body at x = 2 along +X, while the one at 9 is outside the radius of 6 and,
// having no gravity, must stay at exactly zero.
TEST_F(Impact, explosion_effect_pushes_loose_bodies_in_its_radius) {
    scene({R"({"name": "loose", "position": [2, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "use_gravity": false}]})",
           R"({"name": "far", "position": [9, 0, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "use_gravity": false}]})",
           R"({"name": "boom", "components": [{"type": "Explosion", "Force": 500, "Radius": 6}]})"});
    step(2);
    EXPECT_GT(world.find("loose")->get_component<engine::Rigidbody>()->velocity().x, 0.f);
    EXPECT_EQ(world.find("far")->get_component<engine::Rigidbody>()->velocity(), vec3(0.f));
}

}  // namespace
