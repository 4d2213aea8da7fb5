/*
 * Tests of physics::raycast and raycast_all, run through the PhysicsWorld fixture, whose helpers
 * place boxes, spheres, bodies and plain objects in a world. Most tests lay a scene out along +Z,
 * cast from the origin and compare the hit's object, collider, body and distance with figures
 * worked out from the shapes. Rays are often cast straight after a change with no step between, so
 * a query has to take in pending scene changes by itself. The last test instead fires seeded
 * random rays at a mixed scene and compares each answer with Bullet's own rayTest on the same
 * world.
 */
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "tests/physics/physics_fixture.h"

namespace phystest {
namespace {

// Unit length, so for a ray from the origin the hit distance equals the z of the face it strikes.
constexpr vec3 kFwd{0.f, 0.f, 1.f};
// In two's complement ~x is -x - 1, so ~(1 << 8) = ~256 = -257: every bit set but bit 8.
constexpr int kNotLayer8 = -257;  // every layer but 8

class Raycast : public PhysicsWorld {};

TEST_F(Raycast, a_mask_without_layer_8_skips_it_and_hits_the_object_behind) {
    BoxCollider* front = box("Front", {0.f, 0.f, 5.f});
    front->game_object().set_layer(8);
    box("Behind", {0.f, 0.f, 10.f});
    ASSERT_EQ(kNotLayer8, ~(1 << 8));

    // Boxes are 1 unit wide unless a size is given, so the near face of Behind lies at 10 - 0.5 =
    // 9.5.
    auto hit = physics::raycast(vec3(0.f), kFwd, 1500.f, kNotLayer8);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object->name(), "Behind");
    EXPECT_EQ(hit->collider, world.find("Behind")->get_component<BoxCollider>());
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    expect_near(hit->point, {0.f, 0.f, 9.5f}, 1e-3f);
    expect_near(hit->normal, {0.f, 0.f, -1.f}, 1e-3f);

    auto all_layers = physics::raycast(vec3(0.f), kFwd, 1500.f);
    ASSERT_TRUE(all_layers);
    EXPECT_EQ(all_layers->game_object->name(), "Front");
    EXPECT_NEAR(all_layers->distance, 4.5f, 1e-3f);
    // A mask is read by its bits, not as a layer number: 1 << 3 is the number 8, yet it must not
    // match Front on layer 8.
    EXPECT_FALSE(physics::raycast(vec3(0.f), kFwd, 1500.f, 1 << 3)) << "no collider on layer 3";
}

TEST_F(Raycast, max_distance_stops_the_ray_and_a_long_one_reaches_far) {
    box("Near", {0.f, 0.f, 10.f});
    box("Far", {0.f, 0.f, 1400.f}, vec3(20.f));  // face at 1390
    struct Case {
        vec3 from;
        float max_distance;
        const char* hit;  // null: nothing
    };
    // Near spans z 9.5 to 10.5, so limits of 9.4 and 9.6 fall on either side of its face. Starting
    // at z = 11 puts Near behind the ray and leaves 1390 - 11 = 1379 to Far, so 1378 falls short
    // and 1380 reaches. An infinite limit is valid and means no limit, unlike the NaN limit tested
    // further down.
    const Case cases[] = {
        {vec3(0.f), 9.4f, nullptr},
        {vec3(0.f), 9.6f, "Near"},
        {{0.f, 0.f, 11.f}, 1378.f, nullptr},
        {{0.f, 0.f, 11.f}, 1380.f, "Far"},
        {{0.f, 0.f, 11.f}, 1500.f, "Far"},
        {{0.f, 0.f, 11.f}, std::numeric_limits<float>::infinity(), "Far"},
    };
    for (const Case& c : cases) {
        auto hit = physics::raycast(c.from, kFwd, c.max_distance);
        if (!c.hit) {
            EXPECT_FALSE(hit) << "max " << c.max_distance;
        } else {
            ASSERT_TRUE(hit) << "max " << c.max_distance;
            EXPECT_EQ(hit->game_object->name(), c.hit) << "max " << c.max_distance;
        }
    }
    auto far = physics::raycast({0.f, 0.f, 11.f}, kFwd, 1500.f);
    ASSERT_TRUE(far);
    // The tolerance is wider than the usual 1e-3 because the coordinates here are over a thousand
    // units.
    EXPECT_NEAR(far->distance, 1379.f, 0.01f);
}

TEST_F(Raycast, the_nearest_of_several_hits_wins_and_raycast_all_lists_them_nearest_first) {
    // Made out of order, so creation order cannot stand in for distance.
    box("Thirty", {0.f, 0.f, 30.f});
    box("Ten", {0.f, 0.f, 10.f});
    box("Twenty", {0.f, 0.f, 20.f});
    // Spans x 4.5 to 5.5, so the ray along x = 0 misses it although its z lies between two boxes
    // that are hit. The count of 3 below depends on that.
    box("Aside", {5.f, 0.f, 15.f});

    auto hit = physics::raycast(vec3(0.f), kFwd, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object->name(), "Ten");

    auto all = physics::raycast_all(vec3(0.f), kFwd, 100.f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].game_object->name(), "Ten");
    EXPECT_EQ(all[1].game_object->name(), "Twenty");
    EXPECT_EQ(all[2].game_object->name(), "Thirty");
    EXPECT_NEAR(all[2].distance, 29.5f, 1e-3f);
    // The faces are at 9.5, 19.5 and 29.5, so a limit of 25 keeps the first two.
    EXPECT_EQ(physics::raycast_all(vec3(0.f), kFwd, 25.f).size(), 2u);
}

TEST_F(Raycast, rays_that_cannot_hit_find_nothing_and_length_of_direction_does_not_matter) {
    box("Target", {0.f, 0.f, 10.f});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        vec3 from, dir;
        float max_distance;
    };
    // Two kinds of miss: the first three have a zero direction or a distance of zero or less, and
    // the last three carry a NaN in the distance, the origin or the direction.
    const Case misses[] = {
        {vec3(0.f), vec3(0.f), 100.f},
        {vec3(0.f), kFwd, 0.f},
        {vec3(0.f), kFwd, -5.f},
        {vec3(0.f), kFwd, nan},
        {{nan, 0.f, 0.f}, kFwd, 100.f},
        {vec3(0.f), {0.f, nan, 1.f}, 100.f},
    };
    LogCapture log;
    for (const Case& c : misses) {
        EXPECT_FALSE(physics::raycast(c.from, c.dir, c.max_distance));
        EXPECT_TRUE(physics::raycast_all(c.from, c.dir, c.max_distance).empty());
    }
    // Only the three NaN cases log this, once from raycast and once from raycast_all: 3 x 2 = 6.
    // The zero direction and the zero or negative distances are plain misses without this message,
    // so a new case in the table may change the count.
    EXPECT_EQ(log.count("raycast: origin, direction and distance must be finite numbers"), 6);

    auto hit = physics::raycast(vec3(0.f), {0.f, 0.f, 40.f}, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    // The face is at 9.5, beyond 9 units. Were the limit scaled by the direction, 9 x 40 = 360
    // would reach it.
    EXPECT_FALSE(physics::raycast(vec3(0.f), {0.f, 0.f, 40.f}, 9.f)) << "max_distance is in units, not multiples of the direction";
}

TEST_F(Raycast, triggers_are_passed_through_unless_asked_for) {
    // A cube of side 2 centred at z = 5 has its near face at 4, in front of the wall, so the
    // default ray must go through it to name Wall.
    box("Zone", {0.f, 0.f, 5.f}, vec3(2.f))->is_trigger = true;
    box("Wall", {0.f, 0.f, 10.f});
    auto solid = physics::raycast(vec3(0.f), kFwd, 100.f);
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->game_object->name(), "Wall");
    auto with_triggers = physics::raycast(vec3(0.f), kFwd, 100.f, kAllLayers, true);
    ASSERT_TRUE(with_triggers);
    EXPECT_EQ(with_triggers->game_object->name(), "Zone");
    EXPECT_NEAR(with_triggers->distance, 4.f, 1e-3f);
}

TEST_F(Raycast, sees_colliders_where_their_transforms_are_now) {
    GameObject* rig = object("Rig", vec3(0.f));
    BoxCollider* b = box("Crate", {0.f, 0.f, 10.f}, vec3(1.f), rig);
    ASSERT_TRUE(physics::raycast(vec3(0.f), kFwd, 100.f));

    // Moved with no step between: the ray must see the new place at once.
    b->transform().set_local_position({0.f, 0.f, 20.f});
    auto hit = physics::raycast(vec3(0.f), kFwd, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);

    // The crate goes to (0, 5, 20) and spans y 4.5 to 5.5, so the ray along y = 0 now passes
    // beneath it while one at y = 5 still travels 19.5.
    rig->transform().set_position({0.f, 5.f, 0.f});  // through its parent
    EXPECT_FALSE(physics::raycast(vec3(0.f), kFwd, 100.f));
    auto above = physics::raycast({0.f, 5.f, 0.f}, kFwd, 100.f);
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->distance, 19.5f, 1e-3f);

    b->size = vec3(3.f);  // a field change is taken in by refresh (or the next step)
    // With a side of 3 the near face moves to 20 - 1.5 = 18.5.
    b->refresh();
    EXPECT_NEAR(physics::raycast({0.f, 5.f, 0.f}, kFwd, 100.f)->distance, 18.5f, 1e-3f);

    b->game_object().set_active(false);
    EXPECT_FALSE(physics::raycast({0.f, 5.f, 0.f}, kFwd, 100.f)) << "an inactive collider is gone at once";
    b->game_object().set_active(true);
    EXPECT_TRUE(physics::raycast({0.f, 5.f, 0.f}, kFwd, 100.f));
    // This switches off the component alone, where the check before switched off the whole object.
    // Both must take the collider out of the very next query.
    b->set_enabled(false);
    EXPECT_FALSE(physics::raycast({0.f, 5.f, 0.f}, kFwd, 100.f)) << "a disabled collider is gone at once";
}

TEST_F(Raycast, shapes_take_their_objects_scale_and_rotation) {
    struct Case {
        const char* what;
        std::function<void(GameObject*)> make;
        vec3 scale;
        vec3 euler;
        float distance;  // from the origin along +Z to an object at z = 10
    };
    // Each distance is 10 less the shape's reach towards the ray. A box 4 deep gives 10 - 2 = 8,
    // and turned 90 degrees about Y it shows its 1 wide side: 9.5. Scale applies to the centre
    // offset too: -2 x 2 puts the box at z = 6 with a half depth of 1, so 5. The sphere is scaled
    // 3 on X only, yet its radius grows to 0.5 x 3 = 1.5 along Z as well: 8.5.
    const Case cases[] = {
        {"box", [](GameObject* o) { o->add_component<BoxCollider>()->size = {1.f, 1.f, 4.f}; }, vec3(1.f), vec3(0.f), 8.f},
        {"box turned", [](GameObject* o) { o->add_component<BoxCollider>()->size = {1.f, 1.f, 4.f}; }, vec3(1.f),
         {0.f, 90.f, 0.f}, 9.5f},
        {"box scaled", [](GameObject* o) { o->add_component<BoxCollider>(); }, {1.f, 1.f, 6.f}, vec3(0.f), 7.f},
        {"box off centre", [](GameObject* o) { o->add_component<BoxCollider>()->center = {0.f, 0.f, -2.f}; }, {1.f, 1.f, 2.f},
         vec3(0.f), 5.f},
        {"sphere", [](GameObject* o) { o->add_component<SphereCollider>()->radius = 2.f; }, vec3(1.f), vec3(0.f), 8.f},
        {"sphere scaled by its largest axis", [](GameObject* o) { o->add_component<SphereCollider>(); }, {3.f, 1.f, 1.f},
         vec3(0.f), 8.5f},
        {"capsule along Z", [](GameObject* o) {
             auto* c = o->add_component<CapsuleCollider>();
             // Direction 2 lays the capsule along Z, so half its height faces the ray: 10 - 3 = 7.
             // The next case keeps the default axis, Y, and the ray meets only the 0.5 radius:
             // 9.5.
             c->direction = 2;
             c->height = 6.f;
         }, vec3(1.f), vec3(0.f), 7.f},
        {"capsule along Y", [](GameObject* o) { o->add_component<CapsuleCollider>()->height = 6.f; }, vec3(1.f), vec3(0.f), 9.5f},
        {"convex mesh", [](GameObject* o) {
             auto* m = o->add_component<MeshCollider>();
             // The built-in box is 1 unit wide, so a Z scale of 8 gives a half depth of 4 and a
             // hit at 6.
             m->mesh = "box";
             m->convex = true;
         }, {1.f, 1.f, 8.f}, vec3(0.f), 6.f},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, destroyed at the end of the pass, so no earlier shape is
        // left standing at z = 10. The raycast call names no world, so the test relies on it
        // looking in this one and not in the fixture's.
        World w;
        GameObject* o = w.create_object(c.what);
        o->transform().set_position({0.f, 0.f, 10.f});
        o->transform().set_local_scale(c.scale);
        o->transform().set_euler_angles(c.euler);
        c.make(o);
        auto hit = physics::raycast(vec3(0.f), kFwd, 100.f);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 0.02f) << c.what;
    }
}

TEST_F(Raycast, a_hit_on_a_body_names_the_part_struck) {
    GameObject* soldier = object("Soldier", {0.f, 0.f, 10.f});
    // The body sits on the parent, which has no collider itself. The hits below must therefore
    // name the child struck as the object and this body as the rigidbody.
    Rigidbody* rb = body(soldier, true);
    box("Torso", vec3(0.f), {1.f, 2.f, 1.f}, soldier);
    BoxCollider* head = box("Head", {0.f, 1.5f, 0.f}, vec3(0.5f), soldier);
    head->game_object().set_tag("head");

    auto torso_hit = physics::raycast(vec3(0.f), kFwd, 100.f);
    ASSERT_TRUE(torso_hit);
    EXPECT_EQ(torso_hit->game_object->name(), "Torso");
    EXPECT_EQ(torso_hit->rigidbody, rb);
    EXPECT_EQ(torso_hit->collider->attached_rigidbody(), rb);

    auto head_hit = physics::raycast({0.f, 1.5f, 0.f}, kFwd, 100.f);
    ASSERT_TRUE(head_hit);
    EXPECT_EQ(head_hit->collider, head);
    EXPECT_EQ(head_hit->game_object->tag(), "head");
    EXPECT_EQ(&head_hit->game_object->transform().root(), soldier);
    // The head is a cube of side 0.5, so its face is at 10 - 0.25 = 9.75.
    EXPECT_NEAR(head_hit->distance, 9.75f, 1e-3f);

    // Parts leaving and coming back keep each hit on the right part.
    BoxCollider* arm = box("Arm", {0.f, -1.5f, 0.f}, vec3(0.5f), soldier);
    BoxCollider* torso = world.find("Soldier/Torso")->get_component<BoxCollider>();
    // The torso covers y -1 to 1, the head 1.25 to 1.75 and the arm -1.75 to -1.25. With the torso
    // off, the ray at y = 0 passes between the other two, and each of those must still answer with
    // its own collider.
    torso->set_enabled(false);
    EXPECT_FALSE(physics::raycast(vec3(0.f), kFwd, 100.f));
    EXPECT_EQ(physics::raycast({0.f, 1.5f, 0.f}, kFwd, 100.f)->collider, head);
    EXPECT_EQ(physics::raycast({0.f, -1.5f, 0.f}, kFwd, 100.f)->collider, arm);
    torso->set_enabled(true);
    EXPECT_EQ(physics::raycast(vec3(0.f), kFwd, 100.f)->collider, torso);
    EXPECT_EQ(physics::raycast({0.f, 1.5f, 0.f}, kFwd, 100.f)->collider, head);
    EXPECT_EQ(physics::raycast({0.f, -1.5f, 0.f}, kFwd, 100.f)->collider, arm);

    // The part's own layer counts, not the body's.
    head->game_object().set_layer(8);
    // Only the head is on layer 8. Testing the mask against the body's object would let this ray
    // hit.
    auto masked = physics::raycast({0.f, 1.5f, 0.f}, kFwd, 100.f, kNotLayer8);
    EXPECT_FALSE(masked);
    EXPECT_TRUE(physics::raycast(vec3(0.f), kFwd, 100.f, kNotLayer8));
}

// Each way of changing a transform, made one or two levels above a collider (or a
// kinematic body) after an unrelated object has moved and a ray has looked: the next
// ray must still see the collider where it is now.
TEST_F(Raycast, sees_every_kind_of_change_above_a_collider_made_since_the_last_query) {
    const quat quarter = angle_axis(90.f, {0.f, 1.f, 0.f});
    struct Case {
        const char* name;
        std::function<void(GameObject& top, GameObject& mid)> change;
        float distance;  // to the crate's near face along +z from the origin; below 0: no hit
    };
    // The crate starts at z = 2 + 5 + 5 = 12, its face at 11.5. Moving Top to 5 puts the face at
    // 14.5. Any quarter turn about Y swings the crate off to the side, out of the ray's path.
    // Doubling Top's scale puts the crate at 2 + 2 x 10 = 22 with a half size of 1: 21. Dropping
    // the parent with false keeps Mid's local position, so the crate lands at 5 + 5 = 10: 9.5. The
    // crate's own move gives 2 + 5 + 7 = 14: 13.5.
    const Case cases[] = {
        {"local position", [](GameObject& t, GameObject&) { t.transform().set_local_position({0.f, 0.f, 5.f}); }, 14.5f},
        {"world position", [](GameObject& t, GameObject&) { t.transform().set_position({0.f, 3.f, 0.f}); }, -1.f},
        {"local rotation", [&](GameObject&, GameObject& m) { m.transform().set_local_rotation(quarter); }, -1.f},
        {"world rotation", [&](GameObject&, GameObject& m) { m.transform().set_rotation(quarter); }, -1.f},
        {"rotate", [](GameObject&, GameObject& m) { m.transform().rotate({0.f, 90.f, 0.f}); }, -1.f},
        {"euler angles", [](GameObject& t, GameObject&) { t.transform().set_local_euler_angles({0.f, 90.f, 0.f}); }, -1.f},
        {"local scale", [](GameObject& t, GameObject&) { t.transform().set_local_scale(vec3(2.f)); }, 21.f},
        {"parent dropped", [](GameObject&, GameObject& m) { m.transform().set_parent(nullptr, false); }, 9.5f},
        {"own position", [](GameObject&, GameObject& m) { m.transform().find("Crate")->transform().set_local_position({0.f, 0.f, 7.f}); },
         13.5f},
    };
    // The crate alone, the crate a kinematic body, and the crate a part of a kinematic body on Mid.
    const char* const kinds[] = {", static collider", ", kinematic body", ", part of a kinematic body above"};
    for (int kind = 0; kind < 3; ++kind) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + kinds[kind]);
            GameObject* top = object("Top", {0.f, 0.f, 2.f});
            GameObject* mid = object("Mid", {0.f, 0.f, 5.f}, top);
            BoxCollider* crate = box("Crate", {0.f, 0.f, 5.f}, vec3(1.f), mid);
            if (kind == 1) body(&crate->game_object(), true);
            if (kind == 2) body(mid, true);
            // Stands 50 units above the ray, so it can move without affecting any hit.
            GameObject* other = &box("Other", {0.f, 50.f, 0.f})->game_object();
            auto before = physics::raycast(vec3(0.f), kFwd, 100.f);
            ASSERT_TRUE(before);
            EXPECT_NEAR(before->distance, 11.5f, 1e-3f);
            other->transform().set_position({0.f, 60.f, 0.f});
            // This query also takes in the unrelated move, which leaves the change under test as
            // the only one made since the last ray.
            EXPECT_TRUE(physics::raycast(vec3(0.f), kFwd, 100.f)) << "after the unrelated move";
            c.change(*top, *mid);
            auto hit = physics::raycast(vec3(0.f), kFwd, 100.f);
            if (c.distance < 0.f) {
                EXPECT_FALSE(hit);
            } else {
                ASSERT_TRUE(hit);
                EXPECT_EQ(hit->collider, crate);
                EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
            }
            // Mid is destroyed by itself and first, because the dropped parent case has detached
            // it from Top and destroying Top would leave its crate in the way of the next case.
            world.destroy_immediate(mid);
            world.destroy_immediate(top);
            world.destroy_immediate(other);
        }
    }
}

TEST_F(Raycast, a_collider_follows_the_body_it_is_put_under_and_is_static_again_without_it) {
    BoxCollider* plate = box("Plate", {0.f, 0.f, 10.f});
    GameObject* carrier = object("Carrier", {0.f, 0.f, 10.f});
    Rigidbody* rb = body(carrier, true);
    // The carrier's body is at the same place, but the plate is not under it, so the hit has no
    // body. Parenting decides this, not position.
    EXPECT_EQ(physics::raycast(vec3(0.f), kFwd, 100.f)->rigidbody, nullptr);

    // Reparenting keeps the world position by default: the plate stays at z = 10, at no offset
    // from the carrier, and so lands exactly at 20 when the carrier moves there.
    plate->transform().set_parent(carrier);
    EXPECT_EQ(physics::raycast(vec3(0.f), kFwd, 100.f)->rigidbody, rb);
    EXPECT_EQ(plate->attached_rigidbody(), rb);
    carrier->transform().set_position({0.f, 0.f, 20.f});
    EXPECT_NEAR(physics::raycast(vec3(0.f), kFwd, 100.f)->distance, 19.5f, 1e-3f);

    // With its body out of use the plate must stay hittable where it now stands, as a static
    // collider, and not vanish or jump back.
    rb->set_enabled(false);
    auto hit = physics::raycast(vec3(0.f), kFwd, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
    plate->transform().set_parent(nullptr);
    EXPECT_EQ(physics::raycast(vec3(0.f), kFwd, 100.f)->collider, plate);
}

TEST_F(Raycast, mesh_colliders_built_in_explicit_or_from_the_renderers_mesh) {
    auto* ground = object("Ground", vec3(0.f))->add_component<MeshCollider>();
    ground->mesh = "plane";
    auto down = physics::raycast({4.f, 10.f, -4.f}, {0.f, -1.f, 0.f}, 100.f);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider, ground);
    EXPECT_NEAR(down->distance, 10.f, 1e-3f);
    expect_near(down->normal, {0.f, 1.f, 0.f}, 1e-4f);
    EXPECT_FALSE(physics::raycast({5.5f, 10.f, 0.f}, {0.f, -1.f, 0.f}, 100.f)) << "the plane is 10 x 10";

    auto* tri = object("Ramp", {20.f, 0.f, 0.f})->add_component<MeshCollider>();
    // These corners lie in the plane y = z, so the ray at local x 0.5, z 0.5 meets the slope at y
    // = 0.5. Their order makes the face normal point up and back, towards the ray coming down.
    tri->vertices = {{0.f, 0.f, 0.f}, {0.f, 2.f, 2.f}, {2.f, 0.f, 0.f}};
    tri->triangles = {0, 1, 2};
    tri->refresh();
    auto ramp = physics::raycast({20.5f, 10.f, 0.5f}, {0.f, -1.f, 0.f}, 100.f);
    ASSERT_TRUE(ramp);
    EXPECT_NEAR(ramp->point.y, 0.5f, 1e-3f);

    LogCapture log;
    auto* bad = object("Bad", {0.f, 0.f, 40.f})->add_component<MeshCollider>();
    bad->vertices = {vec3(0.f), vec3(1.f)};
    // With two vertices only the indices 0 and 1 are valid. A bad index costs the collider its
    // whole shape and logs a message, so the ray finds nothing at z = 40.
    bad->triangles = {0, 1, 5};
    EXPECT_FALSE(physics::raycast({0.f, 0.f, 30.f}, kFwd, 100.f));
    EXPECT_TRUE(log.contains("MeshCollider on 'Bad': triangle index 5 is not a vertex"));
    auto* unnamed = object("Unnamed", vec3(0.f))->add_component<MeshCollider>();
    unnamed->mesh = "teapot";
    // Cast only to make the collider look up its mesh, which logs the message checked next. The
    // result does not matter.
    physics::raycast(vec3(0.f), kFwd, 1.f);
    EXPECT_TRUE(log.contains("MeshCollider on 'Unnamed': no mesh data for 'teapot'"));
}

// Stands in for the renderer's component: a mesh collider with no mesh of its own takes its mesh.
struct FakeRenderer : Component {
    std::string mesh;
};
VARNOK_REGISTER_AS(FakeRenderer, MeshRenderer) { reg.field("mesh", &FakeRenderer::mesh); }

TEST_F(Raycast, a_mesh_collider_without_a_mesh_takes_the_one_its_object_is_drawn_with) {
    std::string err;
    // The MeshCollider entry names no mesh, so the quad can come only from the MeshRenderer beside
    // it. Scaled by 4 it reaches 2 units from the centre: a ray at 1.5 hits and one at 2.5 misses.
    // The quad is flat, so the distance is the full 10.
    auto desc = Assets::instance().parse_scene_text("physics_mesh", R"({"objects": [
        {"name": "Wall", "position": [0, 0, 10], "scale": [4, 4, 1],
         "components": [{"type": "MeshRenderer", "mesh": "quad"}, {"type": "MeshCollider"}]}
    ]})", err);
    ASSERT_TRUE(desc) << err;
    ASSERT_TRUE(world.load_scene_desc(*desc, &err)) << err;
    auto hit = physics::raycast({1.5f, 1.5f, 0.f}, kFwd, 100.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->game_object->name(), "Wall");
    EXPECT_NEAR(hit->distance, 10.f, 1e-3f);
    EXPECT_FALSE(physics::raycast({2.5f, 0.f, 0.f}, kFwd, 100.f));
}

TEST_F(Raycast, no_colliders_no_system_and_no_hits) {
    EXPECT_EQ(PhysicsSystem::find(world), nullptr);
    EXPECT_FALSE(physics::raycast(vec3(0.f), kFwd, 100.f));
    BoxCollider* b = box("Only", {0.f, 0.f, 5.f});
    EXPECT_NE(PhysicsSystem::find(world), nullptr);
    world.destroy(&b->game_object());
    // destroy() takes effect with a frame, unlike destroy_immediate(), so the system is looked for
    // only after one has run. It goes with its last collider and comes back when a new one is
    // made.
    frames(1);
    EXPECT_EQ(PhysicsSystem::find(world), nullptr);
    EXPECT_FALSE(physics::raycast(vec3(0.f), kFwd, 100.f)) << "a destroyed collider is never hit again";
    box("Again", {0.f, 0.f, 7.f});
    ASSERT_TRUE(physics::raycast(vec3(0.f), kFwd, 100.f));
    EXPECT_EQ(physics::raycast(vec3(0.f), kFwd, 100.f)->game_object->name(), "Again");
}

}  // namespace
// Rays in every direction (axis-aligned, with zero components, and oblique in all
// eight octants) through a mixed, rotated scene: the nearest hit is the one Bullet's
// own rayTest finds on the same world.
TEST_F(Raycast, every_direction_finds_what_bullets_own_ray_test_finds) {
    // A fixed seed gives the same scene and rays on every run, so a ray number in a failure
    // message can be traced again.
    random::seed(5);
    auto r = [](float lo, float hi) { return random::range(lo, hi); };
    object("Ground", {0.f, -1.f, 0.f})->add_component<MeshCollider>()->mesh = "plane";
    for (int i = 0; i < 40; ++i) {
        const vec3 at{r(-4.f, 4.f), r(-0.5f, 4.f), r(-4.f, 4.f)};
        Collider* c = nullptr;
        switch (i % 3) {
            case 0: c = box("Box", at, {r(0.2f, 1.f), r(0.2f, 1.f), r(0.2f, 1.f)}); break;
            case 1: c = sphere("Ball", at, r(0.1f, 0.5f)); break;
            default: c = object("Pill", at)->add_component<CapsuleCollider>(); break;
        }
        c->transform().set_local_rotation(random::rotation());
    }
    ASSERT_FALSE(physics::raycast(vec3(0.f, 50.f, 0.f), vec3(0.f, 1.f, 0.f), 1.f));  // builds the Bullet world
    // Nothing in the scene changes after this, so the pointer stays good and both queries see the
    // same shapes.
    btDiscreteDynamicsWorld* bullet = PhysicsSystem::find(world)->bullet_world();
    ASSERT_NE(bullet, nullptr);

    const vec3 axes[] = {{1.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, {0.f, -1.f, 0.f}, {0.f, 0.f, 1.f},
                         {0.f, 0.f, -1.f}, {1.f, -1.f, 0.f}, {0.f, -2.f, -3.f}};
    int hits = 0, rays = 0;
    for (int i = 0; i < 400; ++i) {
        const vec3 from{r(-6.f, 6.f), r(-0.5f, 6.f), r(-6.f, 6.f)};
        // The first 80 rays go through the eight fixed directions ten times each, since random
        // ones would hardly ever have a component of exactly zero.
        vec3 dir = i < 80 ? axes[i % 8] : vec3(r(-1.f, 1.f), r(-1.f, 1.f), r(-1.f, 1.f));
        // Too short to normalise reliably. Skipped rays are not counted in rays, so the shares
        // checked at the end hold.
        if (glm::length(dir) < 0.1f) continue;
        const float length = r(1.f, 20.f);
        const vec3 to = from + glm::normalize(dir) * length;
        const btVector3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
        btCollisionWorld::ClosestRayResultCallback theirs(a, b);
        bullet->rayTest(a, b, theirs);
        // Bullet takes two end points and raycast a direction and a length. Tripling the direction
        // checks again that its length has no effect on the reach.
        auto ours = physics::raycast(from, dir * 3.f, length);
        ++rays;
        ASSERT_EQ(ours.has_value(), theirs.hasHit()) << "ray " << i;
        if (!ours) continue;
        ++hits;
        const btVector3& p = theirs.m_hitPointWorld;
        SCOPED_TRACE("ray " + std::to_string(i) + " on " + ours->game_object->name());
        // Bullet's convex cast settles on a box within about a millimetre: ours and
        // its own, with end points a rounding apart, met 1.4 mm apart on arm64 (whose
        // Bullet fuses multiply-adds) and 0.01 mm apart on x86-64.
        expect_near(ours->point, {p.x(), p.y(), p.z()}, 2e-3f);
        EXPECT_NEAR(ours->distance, glm::length(ours->point - from), 1e-3f) << "ray " << i;
    }
    // Both outcomes are well represented, or the comparison says little.
    EXPECT_GT(hits, rays / 5);
    EXPECT_LT(hits, rays * 4 / 5);
}

}  // namespace phystest
