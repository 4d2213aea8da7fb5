// Helicopters, humvees and drones: destinations paired with spawn points, the
// approach, the hand-over to the mounted weapon, patrols and destruction.
#include <glm/geometric.hpp>

#include <set>
#include <string>

#include "engine/anim/animation.h"
#include "engine/nav/nav_mesh_agent.h"
#include "game/enemies/positions/point_draw.h"
#include "game/enemies/vehicles/drone_controller.h"
#include "game/enemies/vehicles/drone_moving.h"
#include "game/enemies/vehicles/heli_controller.h"
#include "game/enemies/vehicles/humvee_controller.h"
#include "game/session/game_manager.h"
#include "game/session/tutorial.h"
#include "tests/support/game_test_support.h"

namespace {

// Five destination points of each kind far from the spawn, the player at the
// near end, a floor the humvees drive on.
constexpr const char* kVehiclesScene = R"({"objects": [
  {"name": "Player", "tag": "Player", "position": [0, 10, 0]},
  {"name": "HeliDest", "tag": "heli_dest_pos", "components": [{"type": "class_of_trans",
     "trasn": ["HeliDest/p0", "HeliDest/p1", "HeliDest/p2", "HeliDest/p3", "HeliDest/p4"]}],
   "children": [{"name": "p0", "position": [-20, 20, 60]}, {"name": "p1", "position": [-10, 20, 60]},
                {"name": "p2", "position": [0, 20, 60]}, {"name": "p3", "position": [10, 20, 60]},
                {"name": "p4", "position": [20, 20, 60]}]},
  {"name": "DroneDest", "tag": "drone_dest_first_pos", "components": [{"type": "class_of_trans",
     "trasn": ["DroneDest/p0", "DroneDest/p1"]}],
   "children": [{"name": "p0", "position": [-6, 12, 40]}, {"name": "p1", "position": [6, 12, 40]}]},
  {"name": "HumveeSpawn", "tag": "humvee_spawn_pos", "components": [{"type": "class_of_trans",
     "trasn": ["HumveeSpawn/p0"]}], "children": [{"name": "p0", "position": [0, 0, 90]}]},
  {"name": "HumveeEnd", "tag": "humvee_end_pos", "components": [{"type": "class_of_trans",
     "trasn": ["HumveeEnd/p0", "HumveeEnd/p1", "HumveeEnd/p2", "HumveeEnd/p3", "HumveeEnd/p4"]}],
   "children": [{"name": "p0", "position": [-24, 0, 30]}, {"name": "p1", "position": [-12, 0, 30]},
                {"name": "p2", "position": [0, 0, 30]}, {"name": "p3", "position": [12, 0, 30]},
                {"name": "p4", "position": [24, 0, 30]}]},
  {"name": "Level", "components": [{"type": "NavMeshSurface", "cell_size": 0.5, "cell_height": 0.2}],
   "children": [{"name": "Floor", "position": [0, -0.1, 50],
                 "components": [{"type": "NavMeshSource", "size": [80, 0.2, 120], "walkable": true}]}]},
  {"name": "DronePatrol", "tag": "drone_moving_container", "position": [0, 12, 40], "children": [
    {"name": "a", "position": [-8, 0, 0]}, {"name": "b", "position": [8, 0, 0]},
    {"name": "c", "position": [0, 0, 8], "children": []}]}
]})";

// Registers the vehicles with just the parts their controllers refer to. The weapons are bare
// children, so firing is seen only as a logged "start_firing" message, and t_wreck and t_blast are
// empty objects whose spawns identify the destruction effects. The drone's patrol component starts
// disabled, and the helicopter's arrow inactive, so that a test can tell when something switches
// them on.
void add_vehicle_templates() {
    game_test::add_template("t_heli", R"({"name": "heli", "tag": "Enemy", "components": [
        {"type": "Animation", "clips": [{"name": "heli_animation", "length": 1, "loop": true}], "play_automatically": false},
        {"type": "heli_controller", "weapon": "Weapon", "heli_moving_anim": ".", "destroyed_Heli": "t_wreck",
         "air_strike_explosion": "t_blast", "arrow_Quad": "Arrow"}],
      "children": [{"name": "Weapon"}, {"name": "Arrow", "active": false}]})");
    game_test::add_template("t_humvee", R"({"name": "humvee", "tag": "Enemy", "components": [
        {"type": "NavMeshAgent", "radius": 1.2, "height": 2},
        {"type": "humvee_controller", "weapon": "Weapon", "destroyed_car": "t_wreck", "air_strike_explosion": "t_blast"}],
      "children": [{"name": "Weapon"}]})");
    game_test::add_template("t_drone", R"({"name": "drone", "tag": "Enemy", "components": [
        {"type": "drone_controller", "weapon": "Weapon", "air_strike_explosion": "t_blast"},
        {"type": "drone_moving", "enabled": false}],
      "children": [{"name": "Weapon"}]})");
    game_test::add_template("t_unarmed_drone", R"({"name": "drone", "tag": "Enemy", "components": [
        {"type": "drone_controller"}, {"type": "drone_moving", "enabled": false}]})");
    game_test::add_template("t_wreck", R"({"name": "wreck"})");
    game_test::add_template("t_blast", R"({"name": "blast"})");
}

// Loads the shared scene for each test and resets the state that lives outside the world. The
// destruction counters and the tutorial flag are static, so without the reset one test's kills or
// tutorial mode would carry over into the next.
class Vehicles : public game_test::GameWorld {
protected:
    void SetUp() override {
        add_vehicle_templates();
        load(kVehiclesScene);
        game::GameManager::heli_destroyed = game::GameManager::humvee_destroyed = game::GameManager::drone_destroyed = 0;
        game::tutorial::is_tut_running = false;
    }
    // Clears the flag on the way out too, because tests outside this fixture read the same static.
    void TearDown() override { game::tutorial::is_tut_running = false; }

    // Instantiates a template and sends the spawn id straight away, before any step, so the
    // vehicle knows its id when its first frame runs. Without an id message nothing is sent and
    // the id is ignored.
    engine::GameObject* spawn(const char* name, const engine::vec3& at, const char* id_message = nullptr, int id = -1) {
        std::string err;
        auto t = engine::Assets::instance().get_template(name, err);
        EXPECT_TRUE(t) << err;
        auto* v = world.instantiate(*t, at, engine::identity_rotation());
        if (id_message) v->send_message(id_message, id);
        return v;
    }
    // The frame's time of the first "start_firing" sent to a weapon, or -1.
    double first_fire_time() const {
        // The first logged message gives the time, and -1 stands for no shot yet, which lets
        // callers wait with a simple >= 0 test.
        auto fired = log.messages("start_firing");
        return fired.empty() ? -1 : fired.front().time;
    }
};

// ---- destruction --------------------------------------------------------

struct KindCase {
    const char* name;
    // The kinds listen to different messages for the same id: the humvee takes "set_spawn_id", the
    // two aircraft "my_spawn_id".
    const char* id_message;
    int health;
    // A pointer, so each test reads the live static that SetUp has just zeroed and not a value
    // copied when the table was built.
    int* counter;
    const char* damage_effects[2];   // spawned, in order, by the fatal "damage_is"
    const char* explode_effects[2];  // spawned, in order, by "explode": an aircraft as by heavy damage
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of KindCase;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const KindCase& k, std::ostream* os) { *os << k.name; }

const KindCase kKinds[] = {
    {"t_heli", "my_spawn_id", 3500, &game::GameManager::heli_destroyed, {"t_wreck", "t_blast"}, {"t_wreck", "t_blast"}},
    {"t_humvee", "set_spawn_id", 100, &game::GameManager::humvee_destroyed, {"t_wreck", "t_blast"}, {"t_wreck", nullptr}},
    {"t_drone", "my_spawn_id", 700, &game::GameManager::drone_destroyed, {"t_blast", nullptr}, {"t_blast", nullptr}},
};

class VehicleKind : public Vehicles, public ::testing::WithParamInterface<KindCase> {};

// Keeps the log's order, so callers can check the sequence of effects as well as their number.
// Spawns of other templates, the vehicle's own included, are dropped, and an event without a
// template field reads as an empty string.
std::vector<std::string> spawned_effects(const game_test::EventLog& log) {
    std::vector<std::string> out;
    for (auto& e : log.of_kind("spawn")) {
        auto t = e.fields.value("template", "");
        if (t == "t_wreck" || t == "t_blast") out.push_back(t);
    }
    return out;
}

// For the humvee's 100 points the hits are 99 and then 1.9, which counts as 1, leaving exactly 0
// and a vehicle that still lives. Were 1.9 rounded up to 2, it would already be gone. One more
// point takes it below zero, and the further hit and the "explode" sent before the next step must
// add neither a count nor an effect.
TEST_P(VehicleKind, survives_exactly_its_health_and_one_more_point_destroys_it_once) {
    const KindCase& k = GetParam();
    auto* v = spawn(k.name, {0, 20, 90}, k.id_message, 0);
    step();
    // The reference turns false once the object is removed, which the raw pointer could not show.
    engine::Ref<engine::GameObject> ref(v);
    // Split in two hits, and the last carried as a float that the handler's integer takes truncated.
    v->send_message("damage_is", k.health - 1);
    v->send_message("damage_is", 1.9f);
    step();
    ASSERT_TRUE(ref) << "health 0 survives";
    EXPECT_EQ(*k.counter, 0);
    EXPECT_TRUE(spawned_effects(log).empty());
    v->send_message("damage_is", 1);
    v->send_message("damage_is", 1);
    v->send_message("explode");
    step();
    EXPECT_FALSE(ref) << "removed at once";
    EXPECT_EQ(*k.counter, 1) << "one destruction, however many blows follow in the frame";
    std::vector<std::string> expected;
    for (auto* e : k.damage_effects)
        if (e) expected.push_back(e);
    EXPECT_EQ(spawned_effects(log), expected);
    auto destroyed = log.of_kind("vehicle_destroyed");
    // The event is logged once per destruction and carries the new counter value, 1 after the
    // reset in SetUp.
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].fields["count"], 1);
}

// The humvee tells the two paths apart: "explode" leaves only a wreck, while fatal damage adds a
// blast. A blast in its log would therefore mean that the damage sent after the explosion was
// still handled.
TEST_P(VehicleKind, explode_destroys_at_once_and_twice_counts_once) {
    const KindCase& k = GetParam();
    auto* v = spawn(k.name, {0, 20, 90}, k.id_message, 0);
    step();
    engine::Ref<engine::GameObject> ref(v);
    v->send_message("explode");
    v->send_message("explode");
    v->send_message("damage_is", 100000);
    step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(*k.counter, 1);
    std::vector<std::string> expected;
    for (auto* e : k.explode_effects)
        if (e) expected.push_back(e);
    EXPECT_EQ(spawned_effects(log), expected);
}

// Skipping two characters drops the "t_" prefix, so the case for t_heli is named heli.
INSTANTIATE_TEST_SUITE_P(AllKinds, VehicleKind, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name + 2); });

// ---- the approach ---------------------------------------------------------

TEST_F(Vehicles, helicopter_flies_to_its_paired_point_turns_for_two_seconds_then_fires_and_hovers) {
    // Id 3 pairs with the fourth point of the set, p3 at (10, 20, 60), about 101 units from the
    // spawn position.
    auto* heli = spawn("t_heli", {0, 30, 160}, "my_spawn_id", 3);
    auto* c = heli->get_component<game::heli_controller>();
    const engine::vec3 dest{10, 20, 60};
    ASSERT_TRUE(step_until([&] { return !c->flying && c->counter > 0; }, 60 * 30));
    EXPECT_LT(glm::distance(heli->transform().position(), dest), 2.f);
    const double arrived = world.time().time;
    EXPECT_TRUE(c->need_rotation);
    EXPECT_EQ(first_fire_time(), -1);
    ASSERT_TRUE(step_until([&] { return first_fire_time() >= 0; }, 200));
    // The tolerance of 2.5 frames at 60 steps a second, about 0.04 s, allows for arrival and
    // firing being seen only at whole steps.
    EXPECT_NEAR(first_fire_time() - arrived, 2.0, 2.5 / 60);
    EXPECT_EQ(log.messages("start_firing").front().fields["to"], "Weapon");
    EXPECT_TRUE(c->start_moving);
    step(30);
    // The position is taken half a second after the first shot and must be exactly equal two
    // seconds later, so even a slow drift or a bobbing of the root would fail.
    const auto hover = heli->transform().position();
    step(120);
    EXPECT_EQ(heli->transform().position(), hover) << "hangs in place";
    EXPECT_TRUE(heli->get_component<engine::Animation>()->is_playing("heli_animation"));
    EXPECT_EQ(log.messages("start_firing").size(), 1u);
    // It faces the player by then.
    const auto to_player = glm::normalize(world.find("Player")->transform().position() - hover);
    // A dot product of 0.99 allows about 8 degrees between the nose and the line to the player.
    EXPECT_GT(glm::dot(heli->transform().forward(), to_player), 0.99f);
}

// Id 7 has no partner among the five points, 0 to 4, so the controller must draw one. Twelve seeds
// are tried, and more than two different points must come up, which rules out a fixed fallback
// such as the first or last.
TEST_F(Vehicles, out_of_range_spawn_ids_pick_a_random_destination_of_the_set) {
    std::set<int> picked;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        engine::random::seed(seed);
        auto* heli = spawn("t_heli", {0, 30, 160}, "my_spawn_id", 7);
        step();
        auto target = heli->get_component<game::heli_controller>()->temp_target;
        bool in_set = false;
        for (int i = 0; i < 5; ++i) {
            // Comparing floats exactly works here because the multiples of ten and the scene's
            // coordinates are whole numbers that a float holds without rounding.
            if (target == engine::vec3(-20.f + 10.f * i, 20.f, 60.f)) {
                picked.insert(i);
                in_set = true;
            }
        }
        EXPECT_TRUE(in_set) << "seed " << seed;
        // The helicopter is removed before the next seed, so each round looks at one new vehicle.
        world.destroy(heli);
        step();
    }
    EXPECT_GT(picked.size(), 2u) << "spread over the set";
}

// The template has the arrow inactive, so an active arrow can only come from the controller. The
// flag is set before the spawn, and the arrow is looked up under this helicopter, so the one left
// from the first pass does not matter.
TEST_F(Vehicles, helicopter_shows_its_marker_only_while_the_tutorial_runs) {
    for (bool tut : {false, true}) {
        game::tutorial::is_tut_running = tut;
        auto* heli = spawn("t_heli", {0, 30, 160}, "my_spawn_id", 0);
        step();
        EXPECT_EQ(heli->transform().find("Arrow")->active_self(), tut);
    }
}

// The spawn id chooses the end point; the seed fixes the random speed and stopping distance, so a
// failing case can be repeated.
struct HumveeCase {
    int spawn_id;
    std::uint64_t seed;
};
// Names the point and seed in a failure message in place of raw bytes.
void PrintTo(const HumveeCase& c, std::ostream* os) { *os << "point " << c.spawn_id << " seed " << c.seed; }
class HumveeStop : public Vehicles, public ::testing::WithParamInterface<HumveeCase> {};

TEST_P(HumveeStop, drives_to_its_end_point_and_fires_only_once_stopped_5_to_14_units_short) {
    engine::random::seed(GetParam().seed);
    auto* humvee = spawn("t_humvee", {0, 0, 90}, "set_spawn_id", GetParam().spawn_id);
    auto* c = humvee->get_component<game::humvee_controller>();
    // Follows the spacing of the end points in the scene: id 0 gives x = -24, id 3 gives 12 and id
    // 4 gives 24.
    const engine::vec3 end{-24.f + 12.f * GetParam().spawn_id, 0.f, 30.f};
    step();
    EXPECT_EQ(c->target_point, end);
    EXPECT_GE(c->stopping_distance, 5.f);
    EXPECT_LE(c->stopping_distance, 14.f);
    auto* agent = humvee->get_component<engine::NavMeshAgent>();
    EXPECT_GE(agent->speed, 7.f);
    EXPECT_LE(agent->speed, 9.f);
    // The farthest end points are about 65 units away, so at the lowest speed of 7 the drive takes
    // under 10 seconds, well within the 20 allowed.
    ASSERT_TRUE(step_until([&] { return first_fire_time() >= 0; }, 60 * 20));
    const float d = glm::distance(humvee->transform().position(), end);
    EXPECT_LT(d, c->stopping_distance);
    // Checked every fifth frame: it comes no more than five frames' drive inside.
    EXPECT_GT(d, c->stopping_distance - 5 * 9.f / 60 - 0.05f);
    EXPECT_TRUE(agent->is_stopped());
    EXPECT_FALSE(c->is_moving);
    const auto stopped = humvee->transform().position();
    step(60);
    // The agent may settle a little after it is stopped, so a small movement over the next second
    // is accepted.
    EXPECT_LT(glm::distance(humvee->transform().position(), stopped), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Points, HumveeStop,
                         ::testing::Values(HumveeCase{2, 1}, HumveeCase{0, 2}, HumveeCase{4, 3}, HumveeCase{3, 9}));

// The first shot marks the hand-over: by then the controller has switched itself off and the
// patrol is on. Damage must still reach the disabled controller, and 701 is one more than the
// drone's 700 points need to reach zero, so a single hit destroys it.
TEST_F(Vehicles, drone_turns_to_the_player_then_hands_over_to_its_patrol_and_still_takes_damage) {
    auto* drone = spawn("t_drone", {0, 14, 90}, "my_spawn_id", 1);
    auto* c = drone->get_component<game::drone_controller>();
    auto* patrol = drone->get_component<game::drone_moving>();
    ASSERT_TRUE(step_until([&] { return first_fire_time() >= 0; }, 60 * 30));
    EXPECT_FALSE(c->enabled());
    EXPECT_TRUE(patrol->enabled());
    const auto to_player = glm::normalize(world.find("Player")->transform().position() - drone->transform().position());
    EXPECT_GT(glm::dot(drone->transform().forward(), to_player), 0.999f) << "faces the player exactly";
    // The patrol does not move as soon as it is enabled; it gets two seconds to start.
    ASSERT_TRUE(step_until([&] { return patrol->is_moving; }, 120)) << "patrols after its wait";
    engine::Ref<engine::GameObject> ref(drone);
    drone->send_message("damage_is", 701);
    step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(game::GameManager::drone_destroyed, 1);
}

// With no weapon there is no shot to wait for, so the test waits on the controller's own state,
// flight and turn both finished. Two more seconds then show that the hand-over does not come late.
TEST_F(Vehicles, drone_without_a_weapon_stays_put_under_its_controller) {
    auto* drone = spawn("t_unarmed_drone", {0, 14, 90}, "my_spawn_id", 0);
    auto* c = drone->get_component<game::drone_controller>();
    ASSERT_TRUE(step_until([&] { return !c->flying && !c->need_rotation && c->counter > 0; }, 60 * 30));
    step(120);
    EXPECT_TRUE(c->enabled());
    EXPECT_FALSE(drone->get_component<game::drone_moving>()->enabled());
}

// ---- patrols --------------------------------------------------------------

TEST_F(Vehicles, patrol_never_picks_its_container_nor_the_same_point_twice_running) {
    // The patrol is added by hand to a bare object at the container's position, so it runs without
    // a controller and is enabled from the start.
    auto* drone = world.create_object("patroller");
    drone->transform().set_position({0, 12, 40});
    auto* patrol = drone->add_component<game::drone_moving>();
    std::vector<int> visits;
    // Samples the current point once a frame and notes it when it differs from the last one noted.
    // The negative index before the first pick is left out. The loop ends after 16 visits or one
    // minute of game time, whichever comes first.
    for (int f = 0; f < 60 * 60 && visits.size() < 16; ++f) {
        if (visits.empty() || patrol->current_pt != visits.back()) {
            if (patrol->current_pt >= 0) visits.push_back(patrol->current_pt);
        }
        step();
    }
    ASSERT_GE(visits.size(), 10u) << "it keeps going";
    for (std::size_t i = 0; i < visits.size(); ++i) {
        // Index 0 is the container itself, so the points that may be visited are 1 to 3.
        EXPECT_GE(visits[i], 1) << "visit " << i;
        EXPECT_LE(visits[i], 3);
        if (i > 0) {
            EXPECT_NE(visits[i], visits[i - 1]);
        }
    }
    // The container and its three children make four way points, held as world positions: c lies 8
    // units along z from the container at (0, 12, 40), which gives (0, 12, 48).
    EXPECT_EQ(patrol->way_points.size(), 4u);
    EXPECT_EQ(patrol->way_points[0], engine::vec3(0, 12, 40)) << "container first";
    EXPECT_EQ(patrol->way_points[3], engine::vec3(0, 12, 48));
}

TEST_F(Vehicles, patrol_without_its_container_logs_and_stays) {
    // The container has to be gone before the patrol is added, and the step completes its removal,
    // so the search for it finds nothing. The patrol must then stay idle, with -1 showing that no
    // point was ever picked.
    world.destroy(world.find("DronePatrol"));
    step();
    auto* drone = world.create_object("patroller");
    auto* patrol = drone->add_component<game::drone_moving>();
    step(120);
    EXPECT_TRUE(lines.contains("Drone Container Could not found"));
    EXPECT_FALSE(patrol->is_moving);
    EXPECT_EQ(patrol->current_pt, -1);
}

// Index 0 is drawn only when it is the sole point; otherwise the range is 1 to count - 1 without
// the current one. With two points and current 1 nothing is left, so the result is -1, while with
// three points and current 1 it must be 2. An empty set, or a single point that is already
// current, gives -1 as well.
TEST(PointDraw, gives_up_only_when_no_other_point_can_ever_be_drawn) {
    struct Case {
        int count, current;
        bool found;
    };
    const Case cases[] = {{0, -1, false}, {1, -1, true}, {1, 0, false}, {2, -1, true},
                          {2, 1, false},  {3, 1, true},  {3, 2, true},  {5, 4, true}};
    for (auto& c : cases) {
        // The draw is random, so a case that can succeed is repeated to catch an occasional bad
        // index; a case that cannot succeed is checked once and left.
        for (int n = 0; n < 20; ++n) {
            const int i = game::draw_next_point(c.count, c.current);
            if (!c.found) {
                EXPECT_EQ(i, -1) << c.count << "/" << c.current;
                break;
            }
            EXPECT_NE(i, c.current);
            EXPECT_TRUE(c.count == 1 ? i == 0 : (i >= 1 && i < c.count)) << c.count << " gave " << i;
        }
    }
}

}  // namespace
