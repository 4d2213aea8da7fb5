/*
 * Checks sphere overlap queries and collider bounds on small scenes built in code. The first test
 * puts shapes just inside and just outside a sphere of radius 5 and compares the names found. The
 * second hands the colliders found to an explosion on their bodies, and the last reads a box's
 * bounds in world space. Queries answer from the transforms as they stand, while a force shows in
 * the velocity only after a step.
 */
#include <set>

#include "tests/physics/physics_fixture.h"

namespace phystest {
namespace {

class Overlap : public PhysicsWorld {
protected:
    std::set<std::string> names(const std::vector<Collider*>& found) {
        std::set<std::string> out;
        // A set would swallow a repeat without a trace, so the result of insert is what shows a
        // collider listed twice.
        for (Collider* c : found) EXPECT_TRUE(out.insert(c->name()).second) << c->name() << " listed twice";
        return out;
    }
};

TEST_F(Overlap, a_sphere_finds_exactly_the_colliders_it_touches) {
    box("Inside", {2.f, 0.f, 0.f});
    // Its near face is at 5.2 - 0.5 = 4.7, in reach though its centre is not. Beyond starts at 5.6
    // - 0.5 = 5.1 and stays out.
    box("Straddling", {5.2f, 0.f, 0.f});
    sphere("Beyond", {0.f, 0.f, 5.6f});
    box("CornerIn", {4.f, 4.f, 0.f});    // nearest corner 4.95 away
    box("CornerOut", {4.2f, 4.2f, 0.f});  // nearest corner 5.23 away, though its bounds overlap
    auto* cap = object("Capsule", {0.f, 0.f, -5.3f})->add_component<CapsuleCollider>();
    cap->direction = 0;
    cap->height = 6.f;
    box("Zone", {0.f, 2.f, 0.f})->is_trigger = true;
    box("Layer9", {0.f, -2.f, 0.f})->game_object().set_layer(9);
    GameObject* crate = object("Crate", {-3.f, 0.f, 0.f});
    body(crate, false, false);
    box("Part", vec3(0.f), vec3(1.f), crate);
    // Placed relative to Crate, so it sits at x = -8. It shares a body with Part, and finding one
    // must not bring in the other.
    box("FarPart", {-5.f, 0.f, 0.f}, vec3(1.f), crate);
    object("Floor", {0.f, -4.9f, 0.f})->add_component<MeshCollider>()->mesh = "plane";

    const std::set<std::string> everything = {"Inside", "Straddling", "CornerIn", "Capsule", "Zone",
                                              "Layer9", "Part",   "Floor"};
    EXPECT_EQ(names(physics::overlap_sphere(vec3(0.f), 5.f)), everything);

    std::set<std::string> solid = everything;
    solid.erase("Zone");
    EXPECT_EQ(names(physics::overlap_sphere(vec3(0.f), 5.f, kAllLayers, false)), solid);

    std::set<std::string> not9 = everything;
    not9.erase("Layer9");
    EXPECT_EQ(names(physics::overlap_sphere(vec3(0.f), 5.f, ~(1 << 9))), not9);
    EXPECT_EQ(names(physics::overlap_sphere(vec3(0.f), 5.f, 1 << 9)), std::set<std::string>{"Layer9"});

    // Moved this frame, seen at once.
    world.find("Inside")->transform().set_position({20.f, 0.f, 0.f});
    std::set<std::string> moved = everything;
    moved.erase("Inside");
    EXPECT_EQ(names(physics::overlap_sphere(vec3(0.f), 5.f)), moved);
    // The small sphere lies wholly inside the box, touching no face, and still counts.
    EXPECT_EQ(names(physics::overlap_sphere({20.f, 0.f, 0.f}, 0.1f)), std::set<std::string>{"Inside"});

    EXPECT_TRUE(physics::overlap_sphere(vec3(0.f), 0.f).empty());
    EXPECT_TRUE(physics::overlap_sphere(vec3(0.f), -1.f).empty());
}

TEST_F(Overlap, a_blast_pushes_only_the_bodies_of_the_colliders_it_finds) {
    physics::set_gravity(vec3(0.f));
    GameObject* near = object("Near", {2.f, 0.f, 0.f});
    Rigidbody* near_rb = body(near);
    near->add_component<BoxCollider>();
    GameObject* far = object("Far", {9.f, 0.f, 0.f});
    Rigidbody* far_rb = body(far);
    far->add_component<BoxCollider>();
    box("Wall", {-2.f, 0.f, 0.f});
    fixed();

    // As a blast does it: every collider in reach, and its body if it has one.
    int pushed = 0;
    for (Collider* c : physics::overlap_sphere(vec3(0.f), 5.f)) {
        // Wall is in reach too but has no body, so Near alone is counted.
        if (Rigidbody* rb = c->attached_rigidbody()) {
            rb->add_explosion_force(1000.f, vec3(0.f), 5.f, 3.f);
            ++pushed;
        }
    }
    EXPECT_EQ(pushed, 1);
    fixed();
    // The lift of 3 moves the source of the push 3 down, so it runs along (2, 3, 0): outward and
    // up.
    EXPECT_GT(near_rb->velocity().x, 0.f);
    EXPECT_GT(near_rb->velocity().y, 0.f);
    expect_near(far_rb->velocity(), vec3(0.f), 1e-6f);
}

TEST_F(Overlap, bounds_cover_the_shape_in_world_space) {
    GameObject* o = object("Beam", {1.f, 2.f, 3.f});
    o->transform().set_euler_angles({0.f, 90.f, 0.f});
    o->transform().set_local_scale({1.f, 1.f, 2.f});
    auto* b = o->add_component<BoxCollider>();
    b->size = {1.f, 1.f, 3.f};
    b->center = {0.f, 0.f, 0.5f};
    Aabb a = b->bounds();
    // Size 1 x 1 x 6 after scale, turned so its length runs along X, centre pushed 1 along X.
    expect_near(a.center(), {2.f, 2.f, 3.f}, 1e-3f);
    expect_near(a.size(), {6.f, 1.f, 1.f}, 1e-3f);

    b->set_enabled(false);
    Aabb off = b->bounds();
    // A disabled collider gives an empty box at its object's position, not at the shape's centre
    // (2, 2, 3).
    expect_near(off.min, {1.f, 2.f, 3.f}, 1e-6f);
    expect_near(off.size(), vec3(0.f), 1e-6f);
}

}  // namespace
}  // namespace phystest
