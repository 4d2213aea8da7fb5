/*
 * Steps small worlds by hand and compares the callbacks, handles, tag lookups and physics step
 * counts that come out with what the frame should give. Components append to one journal that
 * outlives a World, and take() reads and empties it, so an expectation covers what happened since
 * the last take. The fixture clears the journal and brings a fresh World for each test. Work done
 * outside step(), such as activating an object, shows its awake and enable at once, while start,
 * update and delayed destruction need a step.
 */
#include <gtest/gtest.h>

#include "engine/core/assets.h"
#include "probe.h"

using namespace engine;
using probe::journal;
using probe::Probe;

VARNOK_REGISTER(Probe) { reg.field("label", &Probe::label); }

namespace {

// Spawns a template copy from inside update, to pin what a mid-frame copy gets.
struct Spawner : Component {
    TemplateRef what;
    // update runs again on the next frame; without this flag a second copy and two more journal
    // lines would spoil the later expectation.
    bool done = false;
    void update() override {
        if (done) return;
        done = true;
        // The two spawner lines bracket the call, so the journal shows whether the copy's awake
        // and enable ran inside instantiate or later in the frame.
        journal().push_back("spawner.update");
        world().instantiate(what, vec3(0.f), identity_rotation());
        journal().push_back("spawner.after_instantiate");
    }
};

// Counts the physics steps it is given.
struct FixedSteps : Component {
    int n = 0;
    void fixed_update() override { ++n; }
};

class Lifecycle : public ::testing::Test {
protected:
    // The journal is a function static, so lines left by an earlier test would otherwise turn up
    // in this test's first take().
    void SetUp() override { journal().clear(); }
    World world;
};

// Hands over the journal and empties it. Plain auto drops the reference that journal() returns, so
// j is a copy that the clear leaves intact.
std::vector<std::string> take() {
    auto j = journal();
    journal().clear();
    return j;
}

}  // namespace

VARNOK_REGISTER(Spawner) { reg.field("what", &Spawner::what); }

TEST_F(Lifecycle, objects_present_at_load_awake_and_enable_in_scene_order_then_start_next_frame) {
    std::string err;
    // D is a child of C, which puts it after C in scene order. C's probe is disabled but C itself
    // is active, so D still counts as active.
    auto desc = Assets::instance().parse_scene_text("order", R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "label": "a"}]},
        {"name": "B", "active": false, "components": [{"type": "Probe", "label": "b"}]},
        {"name": "C", "components": [{"type": "Probe", "label": "c", "enabled": false}],
         "children": [{"name": "D", "components": [{"type": "Probe", "label": "d"}]}]}
    ]})", err);
    ASSERT_TRUE(desc) << err;
    ASSERT_TRUE(world.load_scene_desc(*desc));
    GameObject* b = nullptr;
    // Walks the objects to reach B, because find would return null for it while it is inactive.
    world.for_each_object([&](GameObject* o) {
        if (o->name() == "B") b = o;
    });
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(world.find("B"), nullptr) << "find skips inactive objects";
    // Inactive B gets nothing yet; disabled c is awake but not enabled.
    EXPECT_EQ(take(), (std::vector<std::string>{"a.awake", "a.enable", "c.awake", "d.awake", "d.enable"}));
    world.step(1.f / 60);
    // Both starts come before the first update, and the disabled c gets neither.
    EXPECT_EQ(take(), (std::vector<std::string>{"a.start", "d.start", "a.update", "d.update"}));
    b->set_active(true);
    EXPECT_EQ(take(), (std::vector<std::string>{"b.awake", "b.enable"}));
    world.step(1.f / 60);
    // B stands between A and D in the scene, yet b.update comes last: having been activated later,
    // it joins behind the probes already running. Its start still precedes the whole round of
    // updates.
    EXPECT_EQ(take(), (std::vector<std::string>{"b.start", "a.update", "d.update", "b.update"}));
}

TEST_F(Lifecycle, a_copy_made_mid_frame_awakes_at_once_and_starts_next_frame) {
    std::string err;
    ASSERT_TRUE(Assets::instance().add_template_text("probe_copy", R"({"name": "Copy",
        "components": [{"type": "Probe", "label": "copy"}]})", err)) << err;
    GameObject* s = world.create_object("S");
    auto* sp = s->add_component<Spawner>();
    // Set by hand because this component is added in code, not read from a scene.
    sp->what.ptr = Assets::instance().get_template("probe_copy", err);
    world.step(1.f / 60);
    // The copy gets neither start nor update in the frame that made it; both come in the next
    // step.
    EXPECT_EQ(take(), (std::vector<std::string>{"spawner.update", "copy.awake", "copy.enable", "spawner.after_instantiate"}));
    world.step(1.f / 60);
    EXPECT_EQ(take(), (std::vector<std::string>{"copy.start", "copy.update"}));
}

TEST_F(Lifecycle, destruction_takes_effect_at_the_end_of_the_frame_with_children) {
    GameObject* parent = world.create_object("P");
    parent->add_component<Probe>()->label = "p";
    GameObject* child = world.create_object("C", parent);
    child->add_component<Probe>()->label = "c";
    world.step(1.f / 60);
    // Drops the start and first update lines, so the next take holds just the frame in which the
    // destruction happens.
    take();
    Ref<GameObject> pref = parent, cref = child;
    world.destroy(parent);
    EXPECT_TRUE(pref);  // still there until step 7
    world.step(1.f / 60);
    // Both objects still get their update in the frame that removes them. The disable callbacks of
    // the whole tree come before the first destroy callback, parent ahead of child in both rounds.
    EXPECT_EQ(take(), (std::vector<std::string>{"p.update", "c.update", "p.disable", "c.disable", "p.destroy",
                                                "c.destroy"}));
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(world.find("C"), nullptr);
}

TEST_F(Lifecycle, delayed_destroy_waits_for_game_time) {
    GameObject* o = world.create_object("O");
    Ref<GameObject> r = o;
    world.destroy(o, 0.1f);
    for (int i = 0; i < 5; ++i) world.step(1.f / 60);  // 0.083 s
    EXPECT_TRUE(r);
    world.set_time_scale(0.f);
    for (int i = 0; i < 30; ++i) world.step(1.f / 60);
    EXPECT_TRUE(r) << "a paused game holds a delayed destroy";
    world.set_time_scale(1.f);
    // The 30 paused steps add no game time. One more step makes 6/60 = 0.1 s, where rounding could
    // fall on either side of the delay; the second makes 7/60 = 0.117 s, clearly past it.
    world.step(1.f / 60);
    world.step(1.f / 60);
    EXPECT_FALSE(r);
}

TEST_F(Lifecycle, handles_read_empty_after_destruction_and_a_reused_slot_does_not_revive_them) {
    GameObject* o = world.create_object("O");
    auto* p = o->add_component<Probe>();
    Ref<GameObject> ro = o;
    Ref<Probe> rp = p;
    // A handle to the base type made from a handle to the derived type has to go empty along with
    // it.
    Ref<Component> rc = rp;
    world.destroy_immediate(o);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    // The new object and probe may take over the freed slots; the old handles must not then point
    // at them.
    GameObject* fresh = world.create_object("Fresh");
    fresh->add_component<Probe>();
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rp);
}

TEST_F(Lifecycle, destroying_a_component_keeps_its_object) {
    GameObject* o = world.create_object("O");
    auto* p = o->add_component<Probe>();
    world.step(1.f / 60);
    take();
    world.destroy(p);
    world.step(1.f / 60);
    // The component gets one more update, as a destroyed object does, and is removed at the end of
    // that step.
    EXPECT_EQ(take(), (std::vector<std::string>{"p.update", "p.disable", "p.destroy"}));
    EXPECT_EQ(o->get_component<Probe>(), nullptr);
    world.step(1.f / 60);
    EXPECT_TRUE(take().empty());
}

TEST_F(Lifecycle, tag_index_finds_earliest_created_active_objects_only) {
    auto* a = world.create_object("a");
    auto* b = world.create_object("b");
    auto* c = world.create_object("c");
    // Tagging in the order c, a, b means that an index kept in tagging order would give c first
    // instead of a.
    for (auto* o : {c, a, b}) o->set_tag("enemy_soldier");  // tag order differs from creation order
    EXPECT_EQ(world.find_with_tag("enemy_soldier"), a);
    a->set_active(false);
    EXPECT_EQ(world.find_with_tag("enemy_soldier"), b);
    EXPECT_EQ(world.count_with_tag("enemy_soldier"), 2);
    // Retagging takes b out of the old list at once. With a inactive, c is the one left.
    b->set_tag("dead_soldier");
    EXPECT_EQ(world.find_all_with_tag("enemy_soldier"), (std::vector<GameObject*>{c}));
    auto* parent = world.create_object("parent");
    // c's own active flag stays on; it drops out of the lookup through its parent alone.
    c->transform().set_parent(parent);
    parent->set_active(false);
    EXPECT_EQ(world.find_with_tag("enemy_soldier"), nullptr) << "inactive in the hierarchy";
    // Back in the hierarchy, each takes its place by creation order again, and a
    // tag changed while inactive counts once it is active.
    a->set_active(true);
    a->set_tag("other");
    a->set_active(false);
    a->set_tag("enemy_soldier");
    parent->set_active(true);
    EXPECT_EQ(world.find_all_with_tag("enemy_soldier"), (std::vector<GameObject*>{c}));
    a->set_active(true);
    EXPECT_EQ(world.find_all_with_tag("enemy_soldier"), (std::vector<GameObject*>{a, c}));
    // a was listed under "other" while active and retagged while inactive, so this would catch an
    // entry left under the old tag.
    EXPECT_EQ(world.count_with_tag("other"), 0);
}

TEST_F(Lifecycle, tag_index_follows_whole_trees_switching_and_dying) {
    // Enough objects that a subtree switch takes the batched path.
    auto* root = world.create_object("root");
    std::vector<GameObject*> soldiers;
    auto* first = world.create_object("first");
    first->set_tag("enemy_soldier");
    for (int i = 0; i < 100; ++i) {
        auto* o = world.create_object(std::string("s").append(std::to_string(i)), root);
        // Odd indices are soldiers, 50 of the 100, and are gathered in creation order for the
        // comparison below.
        o->set_tag(i % 2 ? "enemy_soldier" : "Untagged");
        if (i % 2) soldiers.push_back(o);
    }
    auto* last = world.create_object("last");
    last->set_tag("enemy_soldier");
    root->set_active(false);
    EXPECT_EQ(world.find_all_with_tag("enemy_soldier"), (std::vector<GameObject*>{first, last}));
    root->set_active(true);
    // first was created before the subtree and last after it, so the soldiers must return between
    // the two and not at the end of the list.
    std::vector<GameObject*> all{first};
    all.insert(all.end(), soldiers.begin(), soldiers.end());
    all.push_back(last);
    EXPECT_EQ(world.find_all_with_tag("enemy_soldier"), all);
    first->set_active(false);
    EXPECT_EQ(world.find_with_tag("enemy_soldier"), soldiers.front());
    world.destroy(root);
    EXPECT_EQ(world.find_with_tag("enemy_soldier"), soldiers.front()) << "listed until destruction takes effect";
    world.step(1.f / 60);
    EXPECT_EQ(world.find_all_with_tag("enemy_soldier"), (std::vector<GameObject*>{last}));
}

TEST_F(Lifecycle, physics_steps_every_fixed_interval_of_scaled_time_with_a_cap) {
    auto* c = world.create_object("F")->add_component<FixedSteps>();
    world.step(1.f / 60);  // start
    // Counting from here leaves out whatever ran in the frame that started the component.
    int before = c->n;
    for (int i = 0; i < 60; ++i) world.step(1.f / 60);
    EXPECT_EQ(c->n - before, 50);  // one second at 0.02 s
    world.set_time_scale(0.f);
    before = c->n;
    for (int i = 0; i < 30; ++i) world.step(1.f / 60);
    EXPECT_EQ(c->n, before);
    world.set_time_scale(1.f);
    before = c->n;
    // Long hitches, after frames that leave some time over: one frame never
    // simulates more than the cap, however much was left from before.
    const float lead_ins[] = {0.f, 0.019f, 0.0199f, 1.f / 60};
    const float cap = world.time().maximum_delta_time;
    for (float lead : lead_ins) {
        if (lead > 0.f) world.step(lead);
        // Hitches in a row also test what a capped frame leaves over for the next one.
        for (int hitch = 0; hitch < 3; ++hitch) {
            before = c->n;
            world.step(2.f);
            EXPECT_LE((c->n - before) * world.time().fixed_delta_time, cap + 1e-6f) << "after " << lead;
            // The lower bound, 16 steps or 0.32 s at 0.02 s each, keeps the cap from being met by
            // simulating too little.
            EXPECT_GE(c->n - before, 16) << "after " << lead;
        }
    }
}

TEST_F(Lifecycle, the_steps_a_frame_will_run_are_known_before_it_runs) {
    auto* c = world.create_object("F")->add_component<FixedSteps>();
    world.step(1.f / 60);  // start
    struct Case {
        float frame, scale;
    };
    // Frames shorter and longer than a step, slowed and stopped time, and hitches past the cap.
    const Case cases[] = {{1.f / 60, 1.f}, {1.f / 30, 1.f}, {1.f / 144, 1.f}, {0.05f, 1.f},
                          {1.f / 30, 0.1f}, {1.f / 30, 0.f}, {2.f, 1.f},      {0.021f, 1.f}};
    for (const auto& k : cases) {
        world.set_time_scale(k.scale);
        // What is left over between steps changes from frame to frame, so one frame would not be
        // enough. At 1/60 s, twelve frames hold 0.2 s, about ten steps, so some frames run none.
        // The leftover also carries on from one case to the next.
        for (int i = 0; i < 12; ++i) {
            // Must be asked after the time scale is set and before the step, since it takes the
            // unscaled frame time and depends on the time left over.
            const int due = world.fixed_steps_for(k.frame);
            const int before = c->n;
            world.step(k.frame);
            EXPECT_EQ(c->n - before, due) << k.frame << " s at scale " << k.scale << ", frame " << i;
        }
    }
}
