// Support items and area effects: the air strike, the medic kit, rocket and
// barrel blasts, bombs and debris.
#include <glm/geometric.hpp>

#include <string>

#include "engine/physics/rigidbody.h"
#include "game/player/store_item_controller.h"
#include "game/session/in_game_gui.h"
#include "game/shared/profile_keys.h"
#include "tests/support/game_test_support.h"

namespace {

using engine::vec3;
namespace profile = game::profile;

// The two Enemy objects and three soldiers are told apart by tag: an air strike sends damage_is to
// the first kind and die_with_air_strike to the second. The soldiers' names let a test check the
// order in which they die.
constexpr const char* kItemsScene = R"({"objects": [
  {"name": "Player", "tag": "Player", "position": [0, 10, 0]},
  {"name": "HUD", "tag": "ingamegui", "components": [{"type": "InGameGUI"}]},
  {"name": "Voice", "tag": "interactive_sound"},
  {"name": "Items", "tag": "store_item_controller", "components": [{"type": "store_item_controller", "jet": "si_jet"}]},
  {"name": "heli", "tag": "Enemy", "position": [0, 20, 80]},
  {"name": "humvee", "tag": "Enemy", "position": [10, 0, 60]},
  {"name": "s0", "tag": "enemy_soldier", "position": [0, 0, 40]},
  {"name": "s1", "tag": "enemy_soldier", "position": [5, 0, 40]},
  {"name": "s2", "tag": "enemy_soldier", "position": [-5, 0, 40]}
]})";

// Registers the plain jet before each test, since the scenes name it only as the template
// "si_jet". The accessors look their object up by name on each call and hold nothing across a
// load; the loaded scene must contain that object with its component.
class Items : public game_test::GameWorld {
protected:
    void SetUp() override {
        // This jet has the movement component alone and so carries no bombs. The bombing tests
        // register "si_bomber", which adds air_strike_bombs and wing points.
        game_test::add_template("si_jet", R"({"name": "jet", "components": [{"type": "air_strike_movement"}]})");
    }
    game::store_item_controller* items() { return world.find("Items")->get_component<game::store_item_controller>(); }
    game::InGameGUI* hud() { return world.find("HUD")->get_component<game::InGameGUI>(); }
    std::vector<double> times_of(const char* message) {
        std::vector<double> out;
        for (auto& e : log.messages(message)) out.push_back(e.time);
        return out;
    }
};

// Follows one strike from the button to the jet's removal. The saved count and the HUD drop at the
// call itself, the hits come 1.5 s later, and the soldiers die in turn rather than together.
TEST_F(Items, air_strike_with_three_saved_leaves_two_and_clears_the_field_from_one_and_a_half_seconds_on) {
    profile::set(profile::air_strike_count, 3);
    load(kItemsScene);
    step();
    EXPECT_EQ(hud()->total_air_strikes, 3);
    // Moves the clock on before the press, so that the 1.5 s below is measured from the press and
    // not from the load.
    step(10);
    const double pressed = world.time().time;
    items()->bombard_enemies();
    EXPECT_EQ(profile::get(profile::air_strike_count), 2);
    EXPECT_EQ(hud()->total_air_strikes, 2);
    auto jets = log.spawns("si_jet");
    ASSERT_EQ(jets.size(), 1u);
    // With the Player at (0, 10, 0), this is 10 to the side and 2 below.
    EXPECT_EQ(game_test::spawn_position(jets[0]), vec3(-10, 8, 0));
    step(2);
    EXPECT_EQ(log.messages("play_request_air_support").size(), 1u);
    // Stops as soon as the first soldier has died, while s1 is still waiting for its turn.
    // Destroying s1 after a longer wait would no longer test the skip.
    ASSERT_TRUE(step_until([&] { return !log.messages("die_with_air_strike").empty(); }, 200));
    // A soldier gone before its turn is skipped.
    world.destroy(world.find("s1"));
    step(60 * 3);
    auto vehicle_hits = log.messages("damage_is");
    ASSERT_EQ(vehicle_hits.size(), 2u);
    for (auto& hit : vehicle_hits) {
        EXPECT_EQ(hit.fields["tag"], "Enemy");
        EXPECT_EQ(hit.fields["value"], "20000");
        // The tolerance is two and a half frames at 60 frames a second, because a hit can only
        // fall on a frame and not at exactly 1.5 s.
        EXPECT_NEAR(hit.time - pressed, 1.5, 2.5 / 60);
    }
    auto deaths = log.messages("die_with_air_strike");
    ASSERT_EQ(deaths.size(), 2u);
    EXPECT_EQ(deaths[0].fields["to"], "s0");
    EXPECT_EQ(deaths[1].fields["to"], "s2");
    // Practically zero tolerance: both events must carry the time of the same frame.
    EXPECT_NEAR(deaths[0].time, vehicle_hits[0].time, 1e-9) << "the first soldier with the vehicles";
    // With s0 at t, s1's turn is at t + 0.05 and s2's at t + 0.1. The tolerance of 0.025 s is less
    // than one turn, so a strike that closed the gap and took s2 at t + 0.05 would fail.
    EXPECT_NEAR(deaths[1].time - deaths[0].time, 0.1, 1.5 / 60) << "one every 0.05 s, s1's turn passing";
    EXPECT_TRUE(any("jet"));
    // About four and a half seconds have passed since the press, so six more go well beyond the
    // jet's 8 s.
    step(60 * 6);
    EXPECT_FALSE(any("jet")) << "the jet lives 8 s";
}

// Both counts must stay at 0 instead of going negative, and neither call may have an effect in the
// world.
TEST_F(Items, no_strike_left_sends_no_jet_and_no_kit_left_heals_nothing) {
    profile::set(profile::air_strike_count, 0);
    profile::set(profile::medic_pack_count, 0);
    load(kItemsScene);
    step();
    items()->bombard_enemies();
    items()->use_medic_kit();
    // Two seconds, longer than the 1.5 s a strike takes to hit, so a late effect would show too.
    step(120);
    EXPECT_TRUE(log.spawns("si_jet").empty());
    EXPECT_TRUE(log.messages("use_medic_kit").empty());
    EXPECT_EQ(profile::get(profile::air_strike_count), 0);
    EXPECT_EQ(profile::get(profile::medic_pack_count), 0);
}

TEST_F(Items, medic_kit_goes_to_the_player_and_only_with_a_player) {
    profile::set(profile::medic_pack_count, 2);
    load(kItemsScene);
    step();
    items()->use_medic_kit();
    // Read without a step in between: the message must go out within the call.
    auto sent = log.messages("use_medic_kit");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].fields["to"], "Player");
    EXPECT_EQ(profile::get(profile::medic_pack_count), 1);
    EXPECT_EQ(hud()->total_medic_packs, 1);
    world.destroy(world.find("Player"));
    step();
    items()->use_medic_kit();
    // The log still holds the message from the first use, so a size of 1 means that the second use
    // sent none.
    EXPECT_EQ(log.messages("use_medic_kit").size(), 1u);
    EXPECT_EQ(profile::get(profile::medic_pack_count), 1) << "kept without a player";
}

// The item keys are checked straight after the load, before a step has run, so they must be
// created while the scene loads. The present count of 5 has to survive that.
TEST_F(Items, entering_a_level_directly_creates_absent_item_keys_and_keeps_present_ones) {
    profile::set(profile::air_strike_count, 5);
    load(kItemsScene);
    EXPECT_EQ(profile::get(profile::air_strike_count), 5);
    // The fallback of -1 differs from the expected value, so an absent key cannot pass for a
    // created one. For the shield count this matters most, as its expected value is 0.
    EXPECT_EQ(profile::get(profile::medic_pack_count, -1), 1);
    EXPECT_EQ(profile::get(profile::shield_count, -1), 0);
    EXPECT_TRUE(profile::has("shield_count"));
    step();
    EXPECT_EQ(items()->medic_pack_count, 1);
    EXPECT_EQ(hud()->total_medic_packs, 1);
    // A purchase elsewhere is picked up by a re-read.
    profile::set(profile::medic_pack_count, 4);
    // The HUD is checked with no step after the message, so the re-read must pass the new count on
    // at once.
    world.find("Items")->send_message("calculate_variable_values");
    EXPECT_EQ(hud()->total_medic_packs, 4);
}

TEST_F(Items, jet_without_a_player_logs_never_strikes_and_goes_after_eight_seconds) {
    load(R"({"objects": [{"name": "heli", "tag": "Enemy"}]})");
    std::string err;
    // Placed by hand, because this scene has no store_item_controller to send a jet. The heli is
    // there so that a strike would have something to hit.
    world.instantiate(*engine::Assets::instance().get_template("si_jet", err), vec3(0.f), engine::identity_rotation());
    step(60 * 4);
    EXPECT_TRUE(lines.contains("Player not found"));
    EXPECT_TRUE(log.messages("damage_is").empty());
    EXPECT_TRUE(any("jet"));
    // 240 + 242 frames make 482, or 8.03 s, just past the jet's life.
    step(60 * 4 + 2);
    EXPECT_FALSE(any("jet"));
}

// ---- blasts ---------------------------------------------------------------

struct BlastCase {
    // Measured from the blast's centre along +x.
    float distance;
    const char* message;  // null: nothing
    // Compared as text; null leaves the value unchecked, as for die_with_barrel_explosion.
    const char* value;
};

// Builds soldiers s0, s1 and so on, one per case, as a JSON fragment to splice into an objects
// array. It begins with a comma, so at least one object must stand before it. For example,
// distance 5 from the centre (30, 2, 40) puts s0 at (35, 2, 40).
std::string soldiers_at(const BlastCase* cases, std::size_t n, const vec3& centre) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        const vec3 p = centre + vec3(cases[i].distance, 0, 0);
        // Appended piece by piece: GCC 12 at -O3 on 32-bit ARM takes the chain of
        // temporary strings for an overlapping copy (a false -Wrestrict).
        out += R"(,{"name": "s)";
        out += std::to_string(i);
        out += R"(", "tag": "enemy_soldier", "position": [)";
        out += std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
        out += "]}";
    }
    return out;
}

// Checks the log against the same table that placed the soldiers, matching them by index: case i
// belongs to the receiver named s followed by i. The log must hold no other messages to these
// names.
void expect_blast(const game_test::EventLog& log, const BlastCase* cases, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        std::string who = "s";
        who += std::to_string(i);
        int got = 0;
        // Goes through messages of all names, so a soldier who gets a second or a different
        // message fails the count or the name check below.
        for (auto& e : log.of_kind("message")) {
            if (e.fields.value("to", "") != who) continue;
            ++got;
            EXPECT_TRUE(cases[i].message) << who << " got " << e.fields.dump();
            // Without a name to compare, the checks below would build a string from a null
            // pointer.
            if (!cases[i].message) continue;
            EXPECT_EQ(e.fields.value("name", ""), cases[i].message) << who;
            if (cases[i].value) {
                EXPECT_EQ(e.fields.value("value", ""), cases[i].value) << who;
            }
        }
        EXPECT_EQ(got, cases[i].message ? 1 : 0) << who << " at " << cases[i].distance;
    }
}

TEST_F(Items, rocket_blast_gives_1500_inside_the_inner_radius_50_out_to_15_and_nothing_beyond) {
    game_test::add_template("si_boom", R"({"name": "boom"})");
    // The scene sets the inner radius to 6: 5 lies inside it, 10 and 14.9 lie in the outer ring
    // that ends at 15, and 20 lies beyond.
    const BlastCase cases[] = {{5, "damage_is", "1500"}, {10, "damage_is", "50"}, {14.9f, "damage_is", "50"}, {20, nullptr, nullptr}};
    load(R"({"objects": [{"name": "rdc", "tag": "rocket_damage_controller", "components": [
        {"type": "rocket_damage_controller", "explosion": "si_boom", "min_explode_distance": 6}]},
        {"name": "rocket", "position": [30, 2, 40]})" + soldiers_at(cases, 4, {30, 2, 40}) + "]}");
    step();
    // The rocket goes along as the message's argument. The controller itself starts away from it,
    // which is what makes the position check below meaningful.
    world.find("rdc")->send_message("rocket_hit", world.find("rocket"));
    EXPECT_EQ(world.find("rdc")->transform().position(), vec3(30, 2, 40)) << "moves to the blast";
    auto booms = log.spawns("si_boom");
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_EQ(game_test::spawn_position(booms[0]), vec3(30, 2, 40));
    EXPECT_TRUE(log.messages("damage_is").empty()) << "a frame later";
    step(2);
    expect_blast(log, cases, 4);
}

TEST_F(Items, barrel_kills_inside_6_hurts_out_to_15_and_is_replaced_a_frame_later) {
    game_test::add_template("si_burst", R"({"name": "burst"})");
    game_test::add_template("si_barrel", R"({"name": "barrel", "tag": "explosion_barrel", "components": [
        {"type": "on_barrel_explode", "destroy_prefab": "si_burst"}]})");
    // 3 and 5.9 lie inside the killing radius of 6, 12 lies in the ring that only hurts, and 20 is
    // out of reach. The kill message has no value to compare.
    const BlastCase cases[] = {{3, "die_with_barrel_explosion", nullptr}, {5.9f, "die_with_barrel_explosion", nullptr},
                               {12, "damage_is", "50"}, {20, nullptr, nullptr}};
    load(R"({"objects": [{"name": "Voice", "tag": "interactive_sound"},
        {"name": "b", "template": "si_barrel", "position": [-20, 0, 50], "rotation": [0, 30, 0]})" +
         soldiers_at(cases, 4, {-20, 0, 50}) + "]}");
    step();
    world.find("b")->send_message("explode_barrel");
    auto bursts = log.spawns("si_burst");
    ASSERT_EQ(bursts.size(), 1u);
    EXPECT_EQ(game_test::spawn_position(bursts[0]), vec3(-20, 0, 50));
    // The burst takes over the barrel's rotation as well as its position.
    EXPECT_NEAR(any("burst")->transform().euler_angles().y, 30.f, 1e-3f);
    EXPECT_EQ(log.messages("play_barrel_explode").size(), 1u);
    EXPECT_TRUE(log.messages("die_with_barrel_explosion").empty()) << "the blast waits for the next frame";
    step();
    EXPECT_FALSE(any("b"));
    expect_blast(log, cases, 4);
}

// Both messages arrive before a step, while the barrel still exists. Each gives its own burst and
// its own blast, so s0, standing 2 away and thus inside the radius of 6, is sent the kill message
// twice.
TEST_F(Items, two_bullets_in_one_frame_blast_a_barrel_twice) {
    game_test::add_template("si_burst", R"({"name": "burst"})");
    load(R"({"objects": [{"name": "Voice", "tag": "interactive_sound"},
        {"name": "b", "tag": "explosion_barrel", "components": [{"type": "on_barrel_explode", "destroy_prefab": "si_burst"}]},
        {"name": "s0", "tag": "enemy_soldier", "position": [2, 0, 0]}]})");
    step();
    world.find("b")->send_message("explode_barrel");
    world.find("b")->send_message("explode_barrel");
    step(3);
    EXPECT_EQ(log.spawns("si_burst").size(), 2u);
    EXPECT_EQ(log.messages("die_with_barrel_explosion").size(), 2u);
}

// ---- bombs and debris -----------------------------------------------------

TEST_F(Items, bomb_bursts_on_a_blocker_or_when_told_the_terrain_and_its_holder_goes_after_ten_seconds) {
    game_test::add_template("si_boom", R"({"name": "boom"})");
    // Two components in one string, to be spliced into the ground's component list: a flat field
    // at height 0 and its collider.
    constexpr const char* kTerrain = R"({"type": "HeightField", "size": [40, 40], "columns": 2, "rows": 2,
        "heights": [0, 0, 0, 0]}, {"type": "HeightFieldCollider"})";
    struct Case {
        const char* name;
        const char* tag;
        std::string shape;
        bool on_terrain;
        bool bursts;
    };
    // The blocker tag is enough with the terrain flag off. The flag works for the height field but
    // not for a box with another tag, and without the flag the height field does not set the bomb
    // off.
    const Case cases[] = {
        {"blocker", "blocker", R"({"type": "BoxCollider", "size": [40, 1, 40]})", false, true},
        {"wall", "wall", R"({"type": "BoxCollider", "size": [40, 1, 40]})", true, false},
        {"terrain, told", "Untagged", kTerrain, true, true},
        {"terrain, not told", "Untagged", kTerrain, false, false},
    };
    for (const auto& c : cases) {
        // The log runs on across the cases, so an earlier burst would otherwise be counted in the
        // next one.
        log.events.clear();
        load(std::string(R"({"objects": [
            {"name": "ground", "tag": ")") + c.tag + R"(", "components": [)" + c.shape + R"(]},
            {"name": "rack", "position": [0, 3, 0], "children": [{"name": "bomb", "components": [
              {"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody"},
              {"type": "explode_onGround", "air_strike_explosion": "si_boom", "bursts_on_terrain": )" +
             (c.on_terrain ? "true" : "false") + "}]}]}]}");
        step(60);
        EXPECT_EQ(log.spawns("si_boom").size(), c.bursts ? 1u : 0u) << c.name;
        // Only a burst removes the bomb; otherwise it must still be lying there. Its holder stays
        // in both cases until its own time is up.
        EXPECT_EQ(any("bomb") == nullptr, c.bursts) << c.name;
        EXPECT_TRUE(any("rack"));
        // 60 + 542 frames make 602, or 10.03 s since the load.
        step(60 * 9 + 2);
        EXPECT_FALSE(any("rack")) << "holder removed 10 s after the bomb appeared";
    }
}

// The bomb is 1 wide and falls centred on x = 0, where the two boxes meet, so it can touch both at
// once. Two contacts must still give a single burst.
TEST_F(Items, bomb_on_the_seam_of_two_blockers_bursts_once) {
    game_test::add_template("si_boom", R"({"name": "boom"})");
    load(R"({"objects": [
        {"name": "left", "tag": "blocker", "position": [-1, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
        {"name": "right", "tag": "blocker", "position": [1, 0, 0], "components": [{"type": "BoxCollider", "size": [2, 1, 4]}]},
        {"name": "rack", "position": [0, 3, 0], "children": [{"name": "bomb", "components": [
          {"type": "BoxCollider", "size": [1, 0.4, 1]}, {"type": "Rigidbody"},
          {"type": "explode_onGround", "air_strike_explosion": "si_boom"}]}]}]})");
    step(60);
    EXPECT_EQ(log.spawns("si_boom").size(), 1u);
    EXPECT_FALSE(any("bomb"));
}

// The jet's bombs over open terrain: two groups of two, a soldier alone, one at the
// post and a helicopter above the wings; two bombs.
constexpr const char* kBombingScene = R"({"objects": [
  {"name": "Player", "tag": "Player", "position": [0, 10, 0]},
  {"name": "HUD", "tag": "ingamegui", "components": [{"type": "InGameGUI"}]},
  {"name": "Items", "tag": "store_item_controller", "components": [{"type": "store_item_controller", "jet": "si_bomber"}]},
  {"name": "terrain", "components": [{"type": "HeightField", "size": [600, 600], "columns": 2, "rows": 2,
    "heights": [0, 0, 0, 0]}, {"type": "HeightFieldCollider"}]},
  {"name": "a1", "tag": "enemy_soldier", "position": [-31, 0, 72]},
  {"name": "lone", "tag": "enemy_soldier", "position": [60, 0, 100]},
  {"name": "a2", "tag": "enemy_soldier", "position": [-27, 0, 72]},
  {"name": "b1", "tag": "enemy_soldier", "position": [26, 0, 47]},
  {"name": "at_post", "tag": "enemy_soldier", "position": [4, 9, 6]},
  {"name": "humvee", "tag": "Enemy", "position": [20, 0, 45]},
  {"name": "heli", "tag": "Enemy", "position": [0, 40, 90]}
]})";

// Registers the bomber with the given wing points, a JSON array of paths below the jet. The bomb
// bursts on terrain because the height field in the bombing scene has no blocker tag.
void add_bomber(const char* points) {
    game_test::add_template("si_boom", R"({"name": "boom"})");
    game_test::add_template("si_bomb", R"({"name": "bomb_holder", "children": [{"name": "bomb", "components": [
        {"type": "SphereCollider", "radius": 0.3}, {"type": "Rigidbody"},
        {"type": "explode_onGround", "air_strike_explosion": "si_boom", "bursts_on_terrain": true}]}]})");
    // The airframe rides beside and above the jet's path, its bombs under the wings.
    game_test::add_template("si_bomber", std::string(R"({"name": "jet", "components": [{"type": "air_strike_movement"},
        {"type": "air_strike_bombs", "bomb": "si_bomb", "bomb_points": )") + points + R"(}],
        "children": [{"name": "Airframe", "position": [40, 14, 0],
          "children": [{"name": "W0", "position": [-2, 0, 0]}, {"name": "W1", "position": [2, 0, 0]}]}]})");
}

TEST_F(Items, jet_drops_a_bomb_on_each_group_of_enemies_along_its_run_and_each_bursts_once_where_they_stand) {
    add_bomber(R"(["Airframe/W0", "Airframe/W1"])");
    profile::set(profile::air_strike_count, 1);
    load(kBombingScene);
    step(2);
    items()->bombard_enemies();
    step(60);
    EXPECT_TRUE(log.spawns("si_bomb").empty()) << "nothing drops before the run";
    auto* airframe = any("Airframe");
    ASSERT_NE(airframe, nullptr);
    // Taken before a bomb has dropped and compared with the later drops, which works because the
    // jet keeps its height and its z while it flies.
    const vec3 wing_line = airframe->transform().position();
    step(60 * 5);

    // The two pairs outnumber the lone soldier for two bombs; the soldier at the post
    // and the helicopter draw none.
    auto drops = log.spawns("si_bomb");
    ASSERT_EQ(drops.size(), 2u);
    for (auto& d : drops) {
        const vec3 at = game_test::spawn_position(d);
        EXPECT_NEAR(at.y, wing_line.y, 0.01f) << "let go from the wing, in flight";
        // W0 and W1 sit 2 either side of the airframe, hence 2.01. The two groups lie 26 apart in
        // z while both drops share nearly the same z, so a bomb must also travel sideways to reach
        // its group.
        EXPECT_NEAR(at.z, wing_line.z, 2.01f) << "on the jet's track, within the wingspan";
        EXPECT_GT(glm::length(at - vec3(-10, 8, 0)), 30.f) << "not where the jet appeared";
    }
    EXPECT_GT(drops[1].time - drops[0].time, 0.1) << "one group after the other along the run";
    // A wing point is hidden once its bomb has gone, so that the bomb does not seem to be still
    // hanging there.
    EXPECT_FALSE(any("W0")->active_in_hierarchy());
    EXPECT_FALSE(any("W1")->active_in_hierarchy());

    auto bursts = log.spawns("si_boom");
    ASSERT_EQ(bursts.size(), 2u) << "each bomb bursts once";
    // The midpoints of the pairs: a1 and a2 at x -31 and -27 give -29, and b1 and the humvee at
    // (26, 47) and (20, 45) give (23, 46).
    const vec3 groups[] = {{-29, 0, 72}, {23, 0, 46}};
    for (auto& g : groups) {
        int near = 0;
        for (auto& b : bursts)
            if (glm::length(game_test::spawn_position(b) - g) < 1.5f) ++near;
        // Exactly one each: two bursts on the same group would leave the other with none.
        EXPECT_EQ(near, 1) << "a burst amid the group at " << g.x << ", " << g.z;
    }
    EXPECT_FALSE(any("bomb")) << "no bomb left lying";
}

TEST_F(Items, jet_with_nothing_on_the_ground_to_bomb_keeps_its_bombs) {
    struct Case {
        const char* name;
        const char* enemy;
    };
    for (auto c : {Case{"soldier at the post", R"({"name": "e", "tag": "enemy_soldier", "position": [3, 9, 5]})"},
                   Case{"helicopter above the wings", R"({"name": "e", "tag": "Enemy", "position": [0, 60, 80]})"},
                   Case{"empty field", R"({"name": "e"})"}}) {
        // Both logs are emptied, since the line expected below would otherwise be found from the
        // case before.
        log.events.clear();
        lines.clear();
        add_bomber(R"(["Airframe/W0"])");
        // Set again for each case, because the strike before has spent it.
        profile::set(profile::air_strike_count, 1);
        load(std::string(R"({"objects": [
          {"name": "Player", "tag": "Player", "position": [0, 10, 0]},
          {"name": "Items", "tag": "store_item_controller", "components": [{"type": "store_item_controller", "jet": "si_bomber"}]},
          )") + c.enemy + "]}");
        step(2);
        items()->bombard_enemies();
        step(60 * 4);
        EXPECT_TRUE(log.spawns("si_bomb").empty()) << c.name;
        EXPECT_TRUE(any("W0")->active_in_hierarchy()) << c.name;
        EXPECT_TRUE(lines.contains("air strike: no enemy on the ground to bomb")) << c.name;
    }
}

// The piece's own position serves as the force, and a flagged axis is multiplied by a random
// factor between the minimum and maximum force. Gravity is off, so the velocity comes from the
// push alone.
TEST_F(Items, debris_push_randomises_only_the_flagged_axes_of_its_position) {
    load(R"({"objects": [
        {"name": "piece", "position": [2, 3, 4], "components": [{"type": "BoxCollider"},
          {"type": "Rigidbody", "use_gravity": false, "mass": 1}]},
        {"name": "bare", "position": [1, 1, 1]},
        {"name": "scatter", "components": [{"type": "ScatterParts", "y": true, "minimumForce": 0, "maximumForce": 10,
          "partsToScatter": ["piece", "bare"]}]}]})");
    step(3);
    // A part without a Rigidbody is reported and passed over; the other part is still pushed.
    EXPECT_TRUE(lines.contains("Rigid Body is not found on bare"));
    // One force over one 0.02 s step: velocity = force x 0.02 for a unit mass.
    const vec3 v = world.find("piece")->get_component<engine::Rigidbody>()->velocity();
    // The unflagged axes keep the plain position: 2 x 0.02 = 0.04 here and 4 x 0.02 = 0.08 for z.
    EXPECT_NEAR(v.x, 2 * 0.02f, 1e-4f);
    EXPECT_NEAR(v.z, 4 * 0.02f, 1e-4f);
    // Only y is random, so it is checked as a range: 3 x 0 x 0.02 = 0 up to 3 x 10 x 0.02 = 0.6,
    // with a little room for rounding.
    EXPECT_GE(v.y, -1e-5f);
    EXPECT_LE(v.y, 3 * 10 * 0.02f + 1e-4f);
}

}  // namespace
