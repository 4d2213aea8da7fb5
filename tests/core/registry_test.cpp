#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// A chain of three, registered below leaf first and root last: within one
// file registrations run in the order they are written, which is the order
// that files can meet in.
struct InheritRoot : Component {
    int owner = 0;
    int pings = 0;
    void ping() { ++pings; }
};
struct InheritMiddle : InheritRoot {
    float speed = 0;
    int middle_hits = 0;
    void hit(float) { ++middle_hits; }
};
struct InheritLeaf : InheritMiddle {
    int kind = 0;
    float leaf_hit = 0;
    void hit_again(float d) { leaf_hit = d; }
};

}  // namespace

VARNOK_REGISTER(InheritLeaf) {
    reg.inherit<InheritMiddle>().field("kind", &InheritLeaf::kind).handler("hit", &InheritLeaf::hit_again);
}
VARNOK_REGISTER(InheritMiddle) {
    reg.field("speed", &InheritMiddle::speed).inherit<InheritRoot>().handler("hit", &InheritMiddle::hit);
}
VARNOK_REGISTER(InheritRoot) { reg.field("owner", &InheritRoot::owner).handler("ping", &InheritRoot::ping); }

TEST(Registry, a_type_registered_before_its_bases_still_takes_their_fields_and_handlers) {
    auto names = [](std::string_view type) {
        std::vector<std::string> out;
        for (const auto& f : find_type(type)->fields) out.push_back(f.name);
        return out;
    };
    // Base fields go where inherit stands among the type's own.
    EXPECT_EQ(names("InheritMiddle"), (std::vector<std::string>{"speed", "owner"}));
    EXPECT_EQ(names("InheritLeaf"), (std::vector<std::string>{"speed", "owner", "kind"}));

    std::string err;
    auto desc = Assets::instance().parse_scene_text("inherit", R"({"objects": [
        {"name": "leaf", "components": [{"type": "InheritLeaf", "owner": 3, "speed": 2.5, "kind": 7}]}
    ]})", err);
    ASSERT_TRUE(desc) << err;
    World world;
    ASSERT_TRUE(world.load_scene_desc(*desc, &err)) << err;
    auto* leaf = world.find("leaf")->get_component<InheritLeaf>();
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->owner, 3);
    EXPECT_EQ(leaf->speed, 2.5f);
    EXPECT_EQ(leaf->kind, 7);

    // The root's handler comes down two steps; the leaf's own "hit" overrides
    // the middle one's even though the middle one registered later.
    leaf->game_object().send_message("ping");
    leaf->game_object().send_message("hit", Value(4.f));
    EXPECT_EQ(leaf->pings, 1);
    EXPECT_EQ(leaf->leaf_hit, 4.f);
    EXPECT_EQ(leaf->middle_hits, 0);
}
