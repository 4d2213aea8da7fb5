/*
 * Checks how single_instance finds, creates and remembers the one component of a type. With no
 * remembered instance it looks in the world: exactly one is adopted and renamed, several are
 * destroyed with an error and replaced, and none leads to a new one. The remembered pointer is
 * shared state outside the world, so the fixture clears it before and after each test. Steps
 * between the checks let destruction take effect.
 */
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/platform/single_instance.h"

using namespace engine;

namespace {

// The default of 1 differs from the 7 and 8 in the scene texts, so the value alone tells whether
// an instance is fresh or came from a scene.
struct kept_data : Component {
    int ist_damage = 1;
};

}  // namespace

// Registration lets the scene texts below create the component by its type name and set ist_damage
// from JSON.
VARNOK_REGISTER(kept_data) { reg.field("ist_damage", &kept_data::ist_damage); }

namespace {

constexpr const char* kError = "You have more than one kept_data in the scene. You only need 1, it's a singleton!";

class SingleInstance : public ::testing::Test {
protected:
    World world;
    void SetUp() override { set_single_instance<kept_data>(nullptr); }
    // Runs before the world member is destroyed, so no pointer into a dead world is carried into
    // the next test.
    void TearDown() override { set_single_instance<kept_data>(nullptr); }

    // A failed ASSERT leaves only this helper, not the calling test, which then carries on with
    // whatever the world holds.
    void load(const char* scene_json) {
        std::string error;
        auto desc = Assets::instance().parse_scene_text("single_instance_fixture", scene_json, error);
        ASSERT_TRUE(desc) << error;
        ASSERT_TRUE(world.load_scene_desc(*desc, &error)) << error;
    }
    int count_named(std::string_view name) {
        int n = 0;
        // Adds 1 for each match and 0 otherwise, leaving out objects already marked for
        // destruction but still listed.
        world.for_each_object([&](GameObject* o) { n += o->name() == name && !o->is_being_destroyed(); });
        return n;
    }
};

constexpr const char* kTwo = R"({"objects": [
    {"name": "carrier_a", "components": [{"type": "kept_data", "ist_damage": 7}]},
    {"name": "carrier_b", "components": [{"type": "kept_data", "ist_damage": 8}]}]})";
constexpr const char* kOne = R"({"objects": [
    {"name": "other"},
    {"name": "carrier_a", "components": [{"type": "kept_data", "ist_damage": 7}]}]})";
constexpr const char* kNone = R"({"objects": [{"name": "other"}]})";

TEST_F(SingleInstance, two_in_a_scene_are_both_destroyed_and_a_fresh_persistent_one_is_made) {
    load(kTwo);
    LogCapture log;
    kept_data* first = single_instance<kept_data>("kept_data");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->ist_damage, 1);  // start value, not a copy of either scene one
    EXPECT_EQ(first->game_object().name(), "kept_data");
    EXPECT_EQ(single_instance<kept_data>("kept_data"), first);  // remembered: no second search, no second error
    EXPECT_EQ(log.count(kError), 1);
    EXPECT_EQ(log.lines().size(), 1u);

    world.step(1.f / 60);
    EXPECT_FALSE(world.find("carrier_a"));
    EXPECT_FALSE(world.find("carrier_b"));
    // Neither carrier's component is left after the step; the new one is the sole instance in the
    // world.
    EXPECT_EQ(world.find_objects_of_type<kept_data>(), std::vector<kept_data*>{first});

    load(kNone);  // survives a scene change
    EXPECT_EQ(single_instance<kept_data>("kept_data"), first);
    EXPECT_EQ(count_named("kept_data"), 1);
    EXPECT_EQ(log.count(kError), 1);
}

TEST_F(SingleInstance, exactly_one_in_a_scene_is_taken_and_renamed) {
    load(kOne);
    LogCapture log;
    kept_data* found = single_instance<kept_data>("kept_data");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ist_damage, 7);
    EXPECT_EQ(found->game_object().name(), "kept_data");
    // The adopted object now answers to kept_data, so its old name finds nothing even before a
    // step.
    EXPECT_FALSE(world.find("carrier_a"));
    EXPECT_EQ(log.count(kError), 0);
    world.step(1.f / 60);
    EXPECT_EQ(single_instance<kept_data>("kept_data"), found);
}

TEST_F(SingleInstance, a_destroyed_instance_is_forgotten_and_an_assigned_one_is_used) {
    load(kNone);
    kept_data* made = single_instance<kept_data>("kept_data");
    ASSERT_TRUE(made);
    made->ist_damage = 5;
    destroy(&made->game_object());
    world.step(1.f / 60);
    kept_data* again = single_instance<kept_data>("kept_data");
    ASSERT_TRUE(again);
    // The destroyed instance held 5, so reading 1 proves that a new one was made and the old
    // pointer was not returned.
    EXPECT_EQ(again->ist_damage, 1);
    EXPECT_EQ(count_named("kept_data"), 1);

    GameObject* o = world.create_object("chosen");
    auto* assigned = o->add_component<kept_data>();
    // The instance in again still exists, yet the assigned one wins: a remembered pointer is used
    // without choosing among those in the world.
    set_single_instance(assigned);
    EXPECT_EQ(single_instance<kept_data>("kept_data"), assigned);
    EXPECT_EQ(o->name(), "chosen");  // an assigned instance keeps its name
}

}  // namespace
