/*
 * Exercises scene and template loading end to end: each test writes small JSON files into a
 * private content folder, asks a World to load or instantiate them, then inspects the objects, the
 * returned error text and the captured log. A component registered here supplies fields of many
 * kinds for the JSON to fill. The content folder and the Assets instance are process-wide, so the
 * fixture points them at its own folder before a test and puts them back afterwards. Both
 * immediate loads and loads finished by stepping the world are covered, with refused input
 * expected to leave the running objects untouched.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/assets.h"
#include "engine/core/binding.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

struct Linker : Component {
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> points;
    // Written in JSON as the path of an object, like target, but it resolves to the Linker
    // component on that object.
    Ref<Linker> peer;
    // Names a template rather than an object; a name with no matching template fails the whole
    // load, as the 'ghost' case shows.
    TemplateRef spawn;
    float speed = 1;
    std::vector<int> table;
    std::vector<int> counts;  // bounded: 0 to 100
    std::vector<Binding> on_click;
    int clicks = 0;
    int last_arg = -1;
    // Target of the on_click binding. Counting calls and keeping the argument lets a test tell
    // that the binding reached this very instance, once, with the value from the JSON.
    void clicked(int v) {
        ++clicks;
        last_arg = v;
    }
};

// gtest builds a fresh fixture for each test, so every test starts with its own World; only the
// content folder setting and Assets carry over between tests.
class Scenes : public ::testing::Test {
protected:
    World world;
    // The process id keeps test processes running side by side out of each other's files. Tests in
    // one process share the path, which is why TearDown deletes it.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("varnok_scene_test_" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(dir / "scenes");
        std::filesystem::create_directories(dir / "templates");
        set_content_dir(dir);
        // Assets outlives the fixture, so it is emptied whenever the content folder changes;
        // otherwise a template such as "post" held from another folder could be served here.
        Assets::instance().clear();
    }
    void TearDown() override {
        set_content_dir(VARNOK_CONTENT_DIR);
        Assets::instance().clear();
        std::filesystem::remove_all(dir);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the next load reads it. It creates no folders: rel must lie under scenes or templates.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
};

}  // namespace

// The strings are the keys the JSON must use, and an unlisted key is an error. Only counts carries
// a range, so 2147483647 is accepted in table but refused in counts.
VARNOK_REGISTER(Linker) {
    reg.field("target", &Linker::target)
        .field("points", &Linker::points)
        .field("peer", &Linker::peer)
        .field("spawn", &Linker::spawn)
        .field("speed", &Linker::speed)
        .field("table", &Linker::table)
        .field("counts", &Linker::counts, 0, 100)
        .field("on_click", &Linker::on_click)
        .handler("clicked", &Linker::clicked);
}

TEST_F(Scenes, references_resolve_by_path_in_scenes_and_inside_template_copies) {
    // Inside a template, paths start at the object that holds the component: "." is that object
    // itself and "Marker" is its child.
    write("templates/post.json", R"({"name": "Post", "components": [{"type": "Linker", "target": "Marker",
        "points": [".", "Marker"]}], "children": [{"name": "Marker", "position": [0, 2, 0]}]})");
    // A refers to B, which comes later in the list, so references can be resolved only once all
    // the objects exist.
    write("scenes/s.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Linker", "target": "B/Child", "peer": "B", "spawn": "post",
          "speed": 2.5, "table": [0, 3, 4],
          "on_click": [{"target": "B", "component": "Linker", "method": "clicked", "argument": 7}]}]},
        {"name": "B", "components": [{"type": "Linker"}], "children": [{"name": "Child"}]},
        {"name": "Embedded", "template": "post", "position": [10, 0, 0]}
    ]})");
    ASSERT_TRUE(world.load_scene("s"));
    EXPECT_EQ(world.active_scene(), "s");
    auto* a = world.find("A")->get_component<Linker>();
    auto* b = world.find("B")->get_component<Linker>();
    EXPECT_EQ(a->target.get(), world.find("B/Child"));
    EXPECT_EQ(a->peer.get(), b);
    EXPECT_EQ(a->speed, 2.5f);
    EXPECT_EQ(a->table, (std::vector<int>{0, 3, 4}));
    ASSERT_EQ(a->on_click.size(), 1u);
    a->on_click[0].invoke();
    EXPECT_EQ(b->clicks, 1);
    EXPECT_EQ(b->last_arg, 7);

    auto* e = world.find("Embedded");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->transform().position(), vec3(10, 0, 0));
    auto* el = e->get_component<Linker>();
    EXPECT_EQ(el->target.get(), e->transform().find("Marker"));

    // Instantiates through the reference loaded into A, so this also proves that spawn resolved to
    // a usable template.
    GameObject* copy = world.instantiate(a->spawn, vec3(0, 0, 5), identity_rotation());
    ASSERT_NE(copy, nullptr);
    auto* cl = copy->get_component<Linker>();
    EXPECT_EQ(cl->target.get(), copy->transform().find("Marker")) << "re-pointed at the copy";
    ASSERT_EQ(cl->points.size(), 2u);
    EXPECT_EQ(cl->points[0].get(), copy);
    // The marker sits at (0, 2, 0) under its parent; with the copy at (0, 0, 5) and no rotation,
    // its world position is (0, 2, 5).
    EXPECT_EQ(cl->points[1]->transform().position(), vec3(0, 2, 5));
}

TEST_F(Scenes, malformed_data_is_rejected_naming_file_object_and_field) {
    struct Case {
        const char* text;
        const char* expect;
    };
    // Each expect is a fragment of the message, not all of it. The numeric cases sit just past a
    // limit: 4294967296 is 2^32 and would wrap to layer 0, 1e39 exceeds the largest float (about
    // 3.4e38), and 2147483648 is one more than a 32-bit int holds.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "speed": "fast"}]}]})",
         "scenes/bad.json: object 'A': component 'Linker': field 'speed': expected a number"},
        {R"({"objects": [{"name": "A", "children": [{"name": "K", "components": [{"type": "Linker", "target": "Nope"}]}]}]})",
         "object 'A/K': component 'Linker': field 'target': no object at path 'Nope'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})",
         "object 'A': unknown component type 'NoSuchType'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "sped": 1}]}]})",
         "component 'Linker': unknown field 'sped'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "spawn": "ghost"}]}]})",
         "field 'spawn': unknown template 'ghost'"},
        {R"({"objects": [{"name": "A", "position": [1, 2]}]})", "object 'A': field 'position'"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "on_click": [{"method": "nope", "component": "Linker"}]}]}]})",
         "binding: Linker has no method 'nope'"},
        {R"({"objects": [)", "scenes/bad.json: not valid JSON"},
        // Numbers that do not fit where they go are refused, not wrapped or made infinite.
        {R"({"objects": [{"name": "A", "layer": 4294967296}]})", "object 'A': field 'layer': expected an integer from 0 to 31"},
        {R"({"objects": [{"name": "A", "layer": -1}]})", "object 'A': field 'layer': expected an integer from 0 to 31"},
        {R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})", "object 'A': field 'position': expected a list of 3 finite numbers"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "speed": 1e300}]}]})",
         "component 'Linker': field 'speed': expected a finite 32-bit number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "table": [1, 2147483648]}]}]})",
         "field 'table': entry 1: expected a 32-bit integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "table": [1e300]}]}]})",
         "field 'table': entry 0: expected a 32-bit integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "counts": [3, -5]}]}]})",
         "field 'counts': entry 1: expected a value from 0 to 100, found -5"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "counts": [2147483647]}]}]})",
         "field 'counts': entry 0: expected a value from 0 to 100, found 2.14748e+09"},
    };
    world.create_object("Survivor");
    for (const auto& c : cases) {
        // Every case overwrites the same file, so a load must read it afresh instead of reusing an
        // earlier result.
        write("scenes/bad.json", c.text);
        std::string err;
        // Scoped to one pass of the loop, so the count below sees only this case's lines.
        LogCapture log;
        EXPECT_FALSE(world.load_scene("bad", &err)) << c.text;
        EXPECT_NE(err.find(c.expect), std::string::npos) << "got: " << err;
        EXPECT_EQ(log.count(c.expect), 1) << "one log line";
        EXPECT_NE(world.find("Survivor"), nullptr) << "a failed load leaves the running scene alone";
        // Many cases fail inside A's own components, so this checks that no half-built A is left
        // behind.
        EXPECT_EQ(world.find("A"), nullptr);
    }
    std::string err;
    EXPECT_FALSE(world.load_scene("missing", &err));
    EXPECT_NE(err.find("scene 'missing' not found"), std::string::npos);
}

TEST_F(Scenes, names_outside_the_content_folder_are_refused) {
    write("scenes/ok.json", R"({"objects": [{"name": "Fine"}]})");
    std::filesystem::create_directories(dir.parent_path() / "elsewhere");
    std::ofstream(dir.parent_path() / "elsewhere" / "x.json") << R"({"objects": [{"name": "Stray"}]})";
    // Names are judged by their form, not by where they end up: "./ok" and the absolute path both
    // point at the existing ok scene and are still refused.
    const std::string escapes[] = {"../elsewhere/x", "../../../../elsewhere/x", "/etc/passwd", (dir / "scenes/ok").string(),
                                   "a/../ok", "./ok", "", "a\\..\\ok"};
    for (const auto& name : escapes) {
        std::string err;
        LogCapture log;
        EXPECT_FALSE(world.load_scene(name, &err)) << name;
        EXPECT_NE(err.find("stays inside the content folder"), std::string::npos) << name << ": " << err;
        // Counted before the Assets calls below, so it covers load_scene alone.
        EXPECT_EQ(log.lines().size(), 1u) << name;
        EXPECT_FALSE(Assets::instance().scene_exists(name)) << name;
        std::string terr;
        EXPECT_EQ(Assets::instance().get_template(name, terr), nullptr) << name;
        EXPECT_NE(terr.find("stays inside the content folder"), std::string::npos) << name << ": " << terr;
    }
    EXPECT_EQ(world.find("Stray"), nullptr);
    EXPECT_TRUE(world.load_scene("ok"));
    // This folder lies beside dir, not in it, so TearDown would leave it behind.
    std::filesystem::remove_all(dir.parent_path() / "elsewhere");
}

TEST_F(Scenes, deep_nesting_and_template_bombs_are_refused_before_anything_is_built) {
    // 2000 levels of children: refused without exhausting the stack.
    std::string deep = R"({"name": "D"})";
    // Wraps from the inside out, adding one level per pass: 2001 nested objects against a limit of
    // 64.
    for (int i = 0; i < 2000; ++i) deep = R"({"name": "D", "children": [)" + deep + "]}";
    write("scenes/deep.json", R"({"objects": [)" + deep + "]}");
    // Eight templates of eight copies each of the next: 8^7 objects.
    for (int t = 0; t < 8; ++t) {
        std::string children;
        // The t < 7 test ends the chain, leaving bomb7 without children. The nesting is only 8
        // levels, well under the depth limit, so the object count alone must stop it: 8^7 is
        // 2097152, against a limit of 100000.
        for (int k = 0; t < 7 && k < 8; ++k) children += std::string(k ? "," : "") + R"({"template": "bomb)" + std::to_string(t + 1) + R"("})";
        write("templates/bomb" + std::to_string(t) + ".json", R"({"name": "B", "children": [)" + children + "]}");
    }
    write("scenes/bomb.json", R"({"objects": [{"template": "bomb0"}]})");
    const std::pair<const char*, const char*> cases[] = {
        {"deep", "objects nest deeper than 64 levels"},
        {"bomb", "builds more than 100000 objects"},
    };
    world.create_object("Survivor");
    for (auto [scene, expect] : cases) {
        std::string err;
        LogCapture log;
        EXPECT_FALSE(world.load_scene(scene, &err)) << scene;
        EXPECT_NE(err.find(expect), std::string::npos) << scene << ": " << err;
        EXPECT_EQ(log.lines().size(), 1u) << scene;
        // The one object is Survivor.
        EXPECT_EQ(world.object_count(), 1u) << "nothing built";
    }
}

TEST_F(Scenes, load_replaces_objects_except_those_kept_across_loads) {
    write("scenes/one.json", R"({"objects": [{"name": "First"}]})");
    write("scenes/two.json", R"({"objects": [{"name": "Second"}]})");
    ASSERT_TRUE(world.load_scene("one"));
    GameObject* kept = world.create_object("Kept");
    world.create_object("KeptChild", kept);
    // Only the parent is marked; the child is expected to survive with it.
    world.dont_destroy_on_load(kept);
    world.create_object("Loose");
    ASSERT_TRUE(world.load_scene("two"));
    EXPECT_EQ(world.find("First"), nullptr);
    EXPECT_EQ(world.find("Loose"), nullptr);
    EXPECT_NE(world.find("Kept/KeptChild"), nullptr);
    EXPECT_NE(world.find("Second"), nullptr);
    world.request_load_scene("one");
    EXPECT_NE(world.find("Second"), nullptr) << "a requested load waits for the end of the frame";
    // The step carries out the requested load at its end, replacing Second with First.
    world.step(1.f / 60);
    EXPECT_NE(world.find("First"), nullptr);
    EXPECT_EQ(world.find("Second"), nullptr);
}

TEST_F(Scenes, async_load_holds_at_point_nine_until_activation_is_allowed) {
    write("scenes/menu.json", R"({"objects": [{"name": "Menu"}]})");
    world.create_object("Boot");
    auto op = world.load_scene_async("menu");
    // Cleared before the first step, so no step can activate the scene early.
    op->allow_activation = false;
    // Steps drive the load while the sleep lets real time pass. The cap of 400 makes a stuck load
    // fail the check below instead of hanging the test.
    for (int i = 0; i < 400 && op->progress() < 0.9f; ++i) {
        world.step(1.f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // Thirty more steps show that 0.9 is a lasting hold, not a value caught in passing.
    for (int i = 0; i < 30; ++i) world.step(1.f / 60);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->is_done());
    EXPECT_EQ(world.find("Menu"), nullptr);
    EXPECT_NE(world.find("Boot"), nullptr);
    op->allow_activation = true;
    // One step after permission is enough to swap the worlds' objects and finish the operation.
    world.step(1.f / 60);
    EXPECT_TRUE(op->is_done());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_NE(world.find("Menu"), nullptr);
    EXPECT_EQ(world.find("Boot"), nullptr);
}

TEST_F(Scenes, async_load_of_a_missing_scene_fails_without_touching_the_world) {
    world.create_object("Boot");
    auto op = world.load_scene_async("nowhere");
    // Waits on is_done, which turns true on failure too, so polling code ends; failed() then tells
    // the outcomes apart.
    for (int i = 0; i < 400 && !op->is_done(); ++i) {
        world.step(1.f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(op->is_done());
    EXPECT_TRUE(op->failed());
    EXPECT_NE(world.find("Boot"), nullptr);
}
