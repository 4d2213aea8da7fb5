/*
 * Runs position_distributor and dest_positions against small stub soldiers and checks which points
 * they draw, hold and release. The build helper loads one object of each kind with a chosen number
 * of points, and a random request passes the index the soldier has now, or -1 for none. The answer
 * comes back through the soldier's own callback; FirstKind stores the index there, and the tests
 * pass it back with the next request. Holds are flags kept in the distributors, so the soldiers of
 * one test compete for the same points.
 */
#include <set>

#include "game/enemies/positions/attacking_soldier.h"
#include "game/enemies/positions/dest_positions.h"
#include "game/enemies/positions/first_kind_soldier.h"
#include "game/enemies/positions/position_distributor.h"
#include "game/enemies/positions/second_kind_soldier.h"
#include "tests/support/game_test_support.h"

using game::dest_positions;
using game::position_distributor;
using nlohmann::json;

namespace {

// Soldiers that only take the points they are given.
struct FirstKind : game::FirstKindSoldier {
    std::vector<int> wand, firing;
    void set_next_firing_pos(engine::Ref<engine::GameObject>, int i) override {
        // The tests pass this field back as the point now held, so it has to follow each answer; a
        // stale index would misreport where the soldier stands.
        recieve_pos_wand = i;
        wand.push_back(i);
    }
    void set_next_firing_pos_for_firing(engine::Ref<engine::GameObject>, int i) override {
        recieve_pos_firing = i;
        firing.push_back(i);
    }
};

// An answer is only an offer to this soldier: it must claim the point, and told grows only when
// the claim succeeds. The allocator has to be set before the first request because each answer
// dereferences it; second() does that.
struct SecondKind : game::SecondKindSoldier {
    position_distributor* allocator = nullptr;
    std::vector<int> told;
    void next_pos_is(engine::Ref<engine::GameObject>, int i) override {
        if (claim_wandering_point(*allocator, i)) told.push_back(i);
    }
};

// Takes note of each answer and nothing else, so one request is one answer.
struct Listener : game::SecondKindSoldier {
    std::vector<int> told;
    void next_pos_is(engine::Ref<engine::GameObject>, int i) override { told.push_back(i); }
};

// Records the attack points it is told. A failed ASSERT_TRUE returns from the callback, so an
// index in told also proves that a non-empty point came with it.
struct Attacker : game::AttackingSoldier {
    std::vector<int> told;
    void next_pos_is(engine::Ref<engine::GameObject> point, int i) override {
        ASSERT_TRUE(point);
        // This takes my_id and not the index given, so tests read the answer from told.
        mover_pos_number = my_id;
        told.push_back(i);
    }
};

}  // namespace

VARNOK_REGISTER(FirstKind) {}
VARNOK_REGISTER(SecondKind) {}
VARNOK_REGISTER(Attacker) {}
VARNOK_REGISTER(Listener) {}

namespace {

// Builds one scene object whose component lists its own children by path in the given field. With
// name "wand" and n = 3 the children are wand_0 to wand_2 at x = 0, 1 and 2, and the references
// are "wand/wand_0" to "wand/wand_2", so index i in an answer is the child numbered i.
json point_set(const char* name, const char* tag, const char* type, const char* field, int n) {
    json children = json::array(), refs = json::array();
    for (int i = 0; i < n; ++i) {
        std::string p = std::string(name) + "_" + std::to_string(i);
        children.push_back({{"name", p}, {"position", {static_cast<float>(i), 0, 0}}});
        refs.push_back(std::string(name) + "/" + p);
    }
    return {{"name", name}, {"tag", tag}, {"components", {{{"type", type}, {field, refs}}}}, {"children", children}};
}

class Allocation : public game_test::GameWorld {
protected:
    // Loads the scene and runs one step before looking the components up. A test may call this
    // repeatedly with other sizes, so both pointers are read again after each load.
    void build(int wandering, int firing) {
        json objects = {point_set("wand", "dest_wand", "position_distributor", "wandering_pos", wandering),
                        point_set("dest", "dest_pos", "dest_positions", "dest_pos", firing)};
        load(json{{"objects", objects}}.dump());
        step();
        wand = world.find("wand")->get_component<position_distributor>();
        dest = world.find("dest")->get_component<dest_positions>();
    }
    template <class T>
    T* soldier(const char* name) {
        return world.create_object(name)->add_component<T>();
    }
    SecondKind* second(const char* name) {
        auto* s = soldier<SecondKind>(name);
        s->allocator = wand;
        return s;
    }
    int held_wand() const {
        int n = 0;
        // Each flag adds 0 or 1, so the sum is the number of held wandering points.
        for (bool h : wand->pos_free_lock_wand) n += h;
        return n;
    }
    position_distributor* wand = nullptr;
    dest_positions* dest = nullptr;
};

}  // namespace

// Two points is the tightest case: with its own point excluded only the other is left, so the
// answers must alternate, index 0 being followed by 1 and 1 by 0. The comparison starts at the
// second answer because the first has no predecessor. One hold left after 200 requests shows that
// each move gave up the point before it.
TEST_F(Allocation, a_first_kind_soldier_is_never_sent_back_to_its_own_point) {
    for (int points : {2, 3, 6}) {
        build(points, points);
        auto* s = soldier<FirstKind>("first");
        for (int i = 0; i < 200; ++i) {
            wand->get_random_position(*s, s->recieve_pos_wand);
            dest->get_random_position_for_firing(*s, s->recieve_pos_firing);
        }
        ASSERT_EQ(s->wand.size(), 200u);
        for (std::size_t i = 1; i < s->wand.size(); ++i) {
            ASSERT_NE(s->wand[i], s->wand[i - 1]) << points << " points";
            ASSERT_NE(s->firing[i], s->firing[i - 1]) << points << " points";
        }
        if (points == 2) {
            EXPECT_EQ(s->wand[1], 1 - s->wand[0]);
        }
        EXPECT_EQ(held_wand(), 1) << "only the point it stands on is held";
        EXPECT_TRUE(dest->pos_free_lock_fired[static_cast<std::size_t>(s->recieve_pos_firing)]);
    }
}

// Unlike the first kind, this soldier's own point stays in the draw, so over 200 requests on three
// points some must return the index it already had. The hold count is checked after each request,
// so neither a move nor a stay may leave a second hold behind.
TEST_F(Allocation, a_second_kind_soldier_may_be_told_to_stay_on_its_own_point) {
    build(3, 3);
    auto* s = second("second");
    int stays = 0;
    for (int i = 0; i < 200; ++i) {
        const int before = s->mover_pos_number;
        wand->get_random_pos_2(*s, s->mover_pos_number);
        ASSERT_EQ(s->told.back(), s->mover_pos_number);
        stays += s->mover_pos_number == before;
        ASSERT_EQ(held_wand(), 1);
    }
    EXPECT_GT(stays, 0);
}

TEST_F(Allocation, a_second_kind_request_takes_exactly_one_draw_for_a_seed) {
    build(5, 5);
    auto* s = soldier<Listener>("listener");
    wand->hold_wand(2);
    const std::uint64_t seeds[] = {1, 7, 42, 1234};
    for (int recieve : {-1, 3}) {
        for (auto seed : seeds) {
            engine::random::seed(seed);
            // Reads the first two values the seed yields, then seeds again so that the request
            // starts from the same state. The request must answer with the first value, and the
            // next value drawn after it must be the second; an extra draw inside the request would
            // shift the sequence and show up there.
            const int first = engine::random::range(0, 5), second = engine::random::range(0, 5);
            engine::random::seed(seed);
            s->told.clear();
            wand->get_random_pos_2(*s, recieve);
            ASSERT_EQ(s->told, std::vector<int>{first}) << "seed " << seed << ", holding " << recieve;
            EXPECT_EQ(wand->counter_wand, first);
            EXPECT_EQ(engine::random::range(0, 5), second) << "the request drew more than once; seed " << seed;
        }
    }
}

// With three soldiers on four points, a soldier asking finds two points held by the others, which
// leaves its own and one spare. Three distinct indices together with three holds mean that each
// soldier holds exactly the point it stands on.
TEST_F(Allocation, second_kind_soldiers_never_share_a_wandering_point) {
    build(4, 4);
    std::vector<SecondKind*> soldiers = {second("a"), second("b"), second("c")};
    for (int round = 0; round < 100; ++round) {
        for (auto* s : soldiers) wand->get_random_pos_2(*s, s->mover_pos_number);
        std::set<int> points;
        for (auto* s : soldiers) points.insert(s->mover_pos_number);
        ASSERT_EQ(points.size(), 3u);
        ASSERT_EQ(held_wand(), 3);
    }
}

TEST_F(Allocation, soldiers_from_one_spawn_point_share_its_attack_point) {
    // Index 3 lies beyond the two wandering points, so the fixed attack point can only come from
    // the larger set of six.
    build(2, 6);
    auto* a = soldier<Attacker>("a");
    auto* b = soldier<Attacker>("b");
    a->my_id = b->my_id = 3;
    wand->get_fixed(*a, a->my_id);
    wand->get_fixed(*b, b->my_id);
    EXPECT_EQ(a->told, (std::vector<int>{3}));
    EXPECT_EQ(b->told, (std::vector<int>{3}));
    for (bool h : wand->attacking_free_poses) EXPECT_FALSE(h) << "the fixed attack point is not held";
    // A soldier that never learned its spawn point gets no attack point.
    auto* lost = soldier<Attacker>("lost");
    wand->get_fixed(*lost, lost->my_id);
    EXPECT_TRUE(lost->told.empty());
    EXPECT_TRUE(lines.contains("position_distributor: no attack point -1 for 'lost'"));
}

TEST_F(Allocation, a_dead_first_kind_soldier_keeps_its_firing_point_for_the_level) {
    build(3, 8);
    // Draws until the soldier stands on point 5, so that the index which must stay held is known.
    // The other soldier then makes 300 requests with seven points left to it, enough for a freed
    // point 5 to turn up.
    auto* dead = soldier<FirstKind>("dead");
    while (dead->recieve_pos_firing != 5) dest->get_random_position_for_firing(*dead, dead->recieve_pos_firing);
    world.destroy_immediate(&dead->game_object());  // a first-kind death releases nothing
    auto* other = soldier<FirstKind>("other");
    for (int i = 0; i < 300; ++i) {
        dest->get_random_position_for_firing(*other, other->recieve_pos_firing);
        ASSERT_NE(other->recieve_pos_firing, 5);
    }
}

TEST_F(Allocation, releases_outside_the_point_set_change_nothing) {
    build(3, 3);
    // All flags start as held, so a release that hit the wrong entry would show as a false. The
    // cases are one below the range, one past the last index of three, and one far beyond. The
    // valid releases afterwards prove that the calls do work, one of them sent by message name.
    std::fill(wand->pos_free_lock_wand.begin(), wand->pos_free_lock_wand.end(), true);
    std::fill(wand->attacking_free_poses.begin(), wand->attacking_free_poses.end(), true);
    const int cases[] = {-1, 3, 99};
    for (int no : cases) {
        wand->release_wand_pos(no);
        wand->release_attacking_pos(no);
    }
    EXPECT_EQ(wand->pos_free_lock_wand, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(wand->attacking_free_poses, (std::vector<bool>{true, true, true}));
    wand->release_wand_pos(2);
    world.find("wand")->send_message("release_attacking_pos", 0);
    EXPECT_EQ(wand->pos_free_lock_wand, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(wand->attacking_free_poses, (std::vector<bool>{false, true, true}));
}

// Every point held: the draw cannot end, so the soldier keeps what it has.
TEST_F(Allocation, with_every_point_held_a_request_leaves_the_soldier_where_it_is) {
    // Two soldiers on two points fill both sets. When a asks again its own point is excluded and
    // the other is held by b, so no callback comes, and a must still have its hold afterwards.
    build(2, 2);
    auto* a = soldier<FirstKind>("a");
    auto* b = soldier<FirstKind>("b");
    wand->get_random_position(*a, -1);
    wand->get_random_position(*b, -1);
    dest->get_random_position_for_firing(*a, -1);
    dest->get_random_position_for_firing(*b, -1);
    const int a_wand = a->recieve_pos_wand, a_firing = a->recieve_pos_firing;

    wand->get_random_position(*a, a->recieve_pos_wand);
    dest->get_random_position_for_firing(*a, a->recieve_pos_firing);
    EXPECT_EQ(a->wand.size(), 1u);
    EXPECT_EQ(a->firing.size(), 1u);
    EXPECT_EQ(a->recieve_pos_wand, a_wand);
    EXPECT_EQ(a->recieve_pos_firing, a_firing);
    EXPECT_EQ(held_wand(), 2);
    EXPECT_EQ(lines.count("position_distributor: every wandering point is held, 'a' keeps its point"), 1);
    EXPECT_EQ(lines.count("dest_positions: every firing point is held, 'a' keeps its point"), 1);

    // A second-kind soldier holding nothing stays put; one holding a point gets it back.
    auto* idle = second("idle");
    wand->get_random_pos_2(*idle, -1);
    EXPECT_TRUE(idle->told.empty());
    EXPECT_EQ(lines.count("position_distributor: every wandering point is held, 'idle' stays where it is"), 1);
    // Frees one point for walker, the only one it can get. Its second request finds the other
    // point still held, so the answer must be its own index again.
    wand->release_wand_pos(a->recieve_pos_wand);
    auto* walker = second("walker");
    wand->get_random_pos_2(*walker, -1);
    ASSERT_EQ(walker->told.size(), 1u);
    wand->get_random_pos_2(*walker, walker->mover_pos_number);
    EXPECT_EQ(walker->told.size(), 2u);
    EXPECT_EQ(walker->told[1], walker->told[0]);
}

// The first request finds all eight points free and must answer at once. A later draw that hits a
// held point uses up one of the four quick draws without an answer, so the number answered at once
// may be lower than four, while the counter still reaches at least six for six requests.
TEST_F(Allocation, only_the_first_four_random_attack_draws_answer_at_once) {
    build(2, 8);
    std::vector<Attacker*> attackers;
    for (int i = 0; i < 6; ++i) attackers.push_back(soldier<Attacker>(game_test::named("a", i).c_str()));
    for (auto* a : attackers) wand->get_random_attacking_pos_2(*a, -1);
    int answered_at_once = 0;
    for (auto* a : attackers) answered_at_once += !a->told.empty();
    // Draws of held points also count, so at most four requests answer at once.
    EXPECT_GE(answered_at_once, 1);
    EXPECT_LE(answered_at_once, 4);
    EXPECT_GE(wand->counter, 6);
    // Gives the routine time to answer the remaining requests; eight points for six attackers
    // leave room for all of them.
    step(60);
    std::set<int> points;
    for (auto* a : attackers) {
        ASSERT_EQ(a->told.size(), 1u) << a->name() << " is answered by the routine";
        points.insert(a->told[0]);
    }
    EXPECT_EQ(points.size(), 6u) << "random attack points are held";

    // With every point held a request waits, a frame at a time, for one to come free.
    auto* late = soldier<Attacker>("late");
    std::fill(wand->attacking_free_poses.begin(), wand->attacking_free_poses.end(), true);
    wand->get_random_attacking_pos_2(*late, -1);
    step(30);
    EXPECT_TRUE(late->told.empty());
    wand->release_attacking_pos(4);
    // Point 4 is the only free one, so the wait must be long enough for a random draw to land on
    // it.
    step(200);
    EXPECT_EQ(late->told, (std::vector<int>{4}));
}
