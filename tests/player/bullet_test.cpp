// Player bullets carry the gun's decision to the target; the golden-bullet rule;
// the pop-ups.
#include "engine/render/text_mesh.h"
#include "game/player/bullet_manager.h"
#include "game/player/on_enable_anim.h"
#include "game/player/player_bullet_mover.h"
#include "tests/support/game_test_support.h"

namespace {

// Registers the templates the bullets are made from. The rocket names "blast" as its explosion, so
// that template must exist too for its spawn to be seen in the log.
class Bullets : public game_test::GameWorld {
protected:
    void SetUp() override {
        game_test::add_template("bullet", R"({"name": "bullet", "components": [{"type": "player_bullet_mover"}]})");
        game_test::add_template("rocket",
                                R"({"name": "rocket", "components": [{"type": "player_bullet_mover", "is_rocket": true,
                                    "explosion": "blast"}]})");
        game_test::add_template("blast", R"({"name": "blast"})");
        load(R"({"objects": [{"name": "Player", "tag": "Player"}, {"name": "Area", "tag": "rocket_damage_controller"}]})");
    }
    engine::GameObject* thing(const std::string& name, const std::string& tag, engine::GameObject* parent = nullptr) {
        auto* o = world.create_object(name, parent);
        o->set_tag(tag);
        return o;
    }
    // Does the gun's part: it creates the bullet at the origin and hands it the object hit, the
    // damage and the point to fly to. The fields are filled in before the next step, so the mover
    // sees them from its first frame. Starting at the origin makes the length of `to` the distance
    // flown.
    game::player_bullet_mover* fire(const char* kind, engine::GameObject* at, float damage, engine::vec3 to) {
        std::string err;
        auto t = engine::Assets::instance().get_template(kind, err);
        auto* b = world.instantiate(*t, engine::vec3{0.f}, engine::identity_rotation());
        auto* m = b->get_component<game::player_bullet_mover>();
        m->target_object = at;
        m->damage_is = damage;
        m->target = to;
        return m;
    }
    std::vector<game_test::Event> deliveries() const { return log.of_kind("bullet_delivered"); }
};

TEST_F(Bullets, a_body_hit_arrives_after_distance_over_speed_and_delivers_once_to_the_root) {
    auto* soldier = thing("soldier", "enemy_soldier");
    // The arm is what the bullet hits, but the damage must reach the soldier at the top of the
    // hierarchy.
    auto* arm = thing("arm", "Untagged", soldier);
    fire("bullet", arm, 30.f, {0.f, 0.f, 100.f});
    const double fired = world.time().time;
    ASSERT_TRUE(step_until([&] { return !log.messages("damage_is").empty(); }, 120));
    const double flight = world.time().time - fired;
    // 100 units at 500 units a second take 0.2 s, or 12 frames; two frames of slack allow for the
    // steps at either end.
    EXPECT_NEAR(flight, 100.0 / 500.0, 2.0 / 60.0);
    // Half a second more, in which a bullet that delivered twice would give itself away.
    step(30);
    auto hits = log.messages("damage_is");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].fields.value("to", ""), "soldier");
    EXPECT_EQ(hits[0].fields.value("value", ""), "30");
    EXPECT_EQ(log.messages("alarm_enemies").size(), 1u);
    EXPECT_EQ(world.find_object_of_type<game::player_bullet_mover>(), nullptr);
}

// The tag decides which message is sent, and a rocket changes the choice: it multiplies damage by
// 250 (30 becomes 7500) and turns a barrel's explode_barrel into rocket_hit. An untagged target
// gets nothing, not even the rocket's blast.
TEST_F(Bullets, what_arrives_depends_on_the_target_and_on_rockets) {
    const struct {
        const char* kind;
        const char* tag;
        float damage;
        const char* message;   // the one message delivered, "" for none
        const char* value;     // its value
        bool blast;
    } cases[] = {
        {"bullet", "Enemy", 30.f, "damage_is", "30", false},
        {"bullet", "explosion_barrel", 0.f, "explode_barrel", "", false},
        {"bullet", "Untagged", 0.f, "", "", false},
        {"rocket", "Enemy", 30.f, "damage_is", "7500", true},
        {"rocket", "blocker", 0.f, "rocket_hit", "", true},
        {"rocket", "explosion_barrel", 0.f, "rocket_hit", "", true},
        {"rocket", "Untagged", 0.f, "", "", false},
    };
    for (auto& c : cases) {
        log.events.clear();
        auto* t = thing("target", c.tag);
        fire(c.kind, t, c.damage, {0.f, 0.f, 20.f});
        // 20 units take 0.04 s, under three frames, so 20 frames are ample.
        step(20);
        int delivered = 0;
        for (const char* m : {"damage_is", "explode_barrel", "rocket_hit"}) {
            auto sent = log.messages(m);
            // All three messages are counted, not just the expected one, so an extra message of
            // another kind fails the case as well.
            delivered += static_cast<int>(sent.size());
            if (std::string(m) == c.message && !sent.empty() && *c.value) {
                EXPECT_EQ(sent[0].fields.value("value", ""), c.value) << c.kind << " on " << c.tag;
            }
        }
        EXPECT_EQ(delivered, *c.message ? 1 : 0) << c.kind << " on " << c.tag;
        EXPECT_EQ(log.spawns("blast").size(), c.blast ? 1u : 0u) << c.kind << " on " << c.tag;
        // The target is removed and a frame run, so the next case starts without it.
        world.destroy(t);
        step();
    }
}

TEST_F(Bullets, a_point_beyond_two_seconds_of_flight_and_the_zero_point_deliver_nothing) {
    auto* soldier = thing("soldier", "enemy_soldier");
    // Two seconds at 500 units a second reach 1000 units, and this point would need 2.4 s. The
    // test runs for 3 s, so a late delivery would still be caught.
    fire("bullet", soldier, 30.f, {0.f, 0.f, 1200.f});
    fire("bullet", soldier, 30.f, {0.f, 0.f, 0.f});
    step(3 * 60);
    EXPECT_TRUE(log.messages("damage_is").empty());
    EXPECT_EQ(world.find_object_of_type<game::player_bullet_mover>(), nullptr);
}

TEST_F(Bullets, the_golden_rule_holds_while_exactly_one_soldier_is_left) {
    auto* manager = game::bullet_manager::Instance();
    // No soldier at all does not count as the last one.
    EXPECT_FALSE(manager->should_golden_bullet());
    auto* a = thing("a", "enemy_soldier");
    thing("b", "enemy_soldier");
    EXPECT_FALSE(manager->should_golden_bullet());
    // Changing the tag is enough and takes effect without a frame: the manager goes by how many
    // objects carry enemy_soldier at the moment it is asked.
    a->set_tag("dead_soldier");
    EXPECT_TRUE(manager->should_golden_bullet());
}

TEST_F(Bullets, the_score_pop_up_reads_its_number) {
    load(R"({"objects": [{"name": "Pop", "components": [{"type": "TextMesh"},
        {"type": "Animation", "clips": [{"name": "fired_anim_1", "length": 0.5}, {"name": "missed", "length": 0.8}]},
        {"type": "on_enable_anim"}]}]})");
    step();
    auto* pop = any("Pop");
    auto* text = pop->get_component<engine::TextMesh>();
    const struct {
        int value;
        // 11 and 0 have words of their own; any other number goes between a fixed "+" and "Score",
        // which is why -3 reads "+-3 Score". The miss comes last because the timing below depends
        // on its clip.
        const char* shown;
    } cases[] = {{11, "bull's eye"}, {10, "+10 Score"}, {7, "+7 Score"}, {-3, "+-3 Score"}, {0, "You have Missed"}};
    for (auto& c : cases) {
        pop->send_message("set_text", c.value);
        EXPECT_EQ(text->text, c.shown) << c.value;
    }
    // The miss replays the pop-up with its own clip and hides after that clip, not the first.
    step(static_cast<int>(0.6f * 60));
    EXPECT_TRUE(pop->active_self());
    step(static_cast<int>(0.3f * 60));
    EXPECT_FALSE(pop->active_self());
}

}  // namespace
