/*
 * Tests the Animation component: playing, looping, stopping and cross-fading clips, and moving
 * child objects by their keys. The fixtures build a small world, and time moves on only through
 * World::step, so clip times, weights and poses follow from the number of frames stepped. The
 * first tests use clips without keys and look at timing alone; the Poses fixture adds a body and
 * an arm and reads the arm's transform. The last part loads clips from scene and template text,
 * where bad entries must be refused with a message that names the fault.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/anim/animation.h"
#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Fixed frame length: 60 steps make one second at time scale 1, so results do not depend on the
// machine's clock.
constexpr float kDt = 1.f / 60;

// Without keys a clip still has time, weight and a playing state, which is all the timing tests
// need.
AnimationClip clip(std::string name, float length, bool loop = false, std::vector<PoseKey> keys = {}) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.loop = loop;
    c.keys = std::move(keys);
    return c;
}

// Leaves rotation unset, which means "not keyed" rather than "no turn"; a blend then takes the
// rest pose's rotation for this clip's share.
PoseKey at(std::string path, float time, vec3 position) {
    PoseKey k;
    k.path = std::move(path);
    k.time = time;
    k.position = position;
    return k;
}

PoseKey at(std::string path, float time, vec3 position, vec3 euler_degrees) {
    PoseKey k = at(std::move(path), time, position);
    k.rotation = euler(euler_degrees);
    return k;
}

// GoogleTest builds a new fixture for each test, so clips, speeds and the time scale never carry
// over from one test to another.
class ClipPlayer : public ::testing::Test {
protected:
    World world;
    GameObject* model = nullptr;
    Animation* anim = nullptr;

    // "shoot" is the one clip that ends by itself; "idle" and "walk" loop and go on until
    // something stops them.
    void SetUp() override {
        model = world.create_object("Model");
        anim = model->add_component<Animation>();
        anim->clips = {clip("idle", 1.f, true), clip("shoot", 1.f), clip("walk", 0.5f, true)};
    }
    // Steps whole frames covering `seconds` of game time at the current time scale.
    void run(float seconds) {
        float scale = world.time().time_scale;
        // Slow motion needs more frames: 0.95 game seconds at scale 0.25 take 0.95 * 60 / 0.25 =
        // 228 steps. A scale of zero counts as 1 here, which avoids dividing by zero. Rounding
        // matters because a product such as 0.8 * 60 may land just under 48 in floats and lose a
        // frame if truncated.
        int frames = static_cast<int>(std::lround(seconds / (kDt * (scale > 0.f ? scale : 1.f))));
        for (int i = 0; i < frames; ++i) world.step(kDt);
    }
};

struct OnceCase {
    const char* name;
    float clip_speed;
    float time_scale;
    float game_seconds;  // the clip's length over its speed
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const OnceCase& c, std::ostream* os) { *os << c.name; }

// The slow-motion row keeps a game length of 1 second: the time scale stretches real time, while
// the clip's speed changes how much game time it takes.
const OnceCase kOnce[] = {
    {"speed_1", 1.f, 1.f, 1.f},
    {"half_speed", 0.5f, 1.f, 2.f},
    {"double_speed", 2.f, 1.f, 0.5f},
    {"slow_motion_time", 1.f, 0.25f, 1.f},
};

// Joins the fixture with the parameter interface, as ClipPlayer already derives from
// ::testing::Test.
class OnceClip : public ClipPlayer, public ::testing::WithParamInterface<OnceCase> {};

TEST_P(OnceClip, stops_after_its_length_over_its_speed_of_game_time) {
    const OnceCase& c = GetParam();
    world.set_time_scale(c.time_scale);
    anim->set_speed("shoot", c.clip_speed);
    ASSERT_TRUE(anim->play("shoot"));
    run(c.game_seconds * 0.95f);
    EXPECT_TRUE(anim->is_playing("shoot"));
    // The tolerance allows for whole frames: at double speed 0.475 seconds is 28.5 frames, and 28
    // or 29 frames give 0.933 or 0.967.
    EXPECT_NEAR(anim->normalized_time("shoot"), 0.95f, 0.03f);
    run(c.game_seconds * 0.1f);
    EXPECT_FALSE(anim->is_playing("shoot"));
    EXPECT_FALSE(anim->is_playing());
    EXPECT_EQ(anim->normalized_time("shoot"), 0.f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, OnceClip, ::testing::ValuesIn(kOnce),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClipPlayer, a_looping_clip_wraps_its_normalised_time_and_keeps_playing) {
    anim->play("walk");
    run(0.8f);  // 1.6 lengths
    EXPECT_TRUE(anim->is_playing("walk"));
    EXPECT_NEAR(anim->normalized_time("walk"), 0.6f, 0.02f);
    EXPECT_NEAR(anim->time("walk"), 0.3f, 0.01f);
    run(0.25f);
    // 1.05 seconds in all are 2.1 lengths of the half-second clip, so it has wrapped twice and
    // stands at 0.1.
    EXPECT_NEAR(anim->normalized_time("walk"), 0.1f, 0.02f);
}

TEST_F(ClipPlayer, play_stops_the_others_and_carries_on_a_clip_already_playing) {
    anim->play("idle");
    run(0.5f);
    anim->play("walk");
    EXPECT_FALSE(anim->is_playing("idle"));
    EXPECT_EQ(anim->time("idle"), 0.f);
    run(0.2f);
    // No step comes between this reading and the next one, so the two times can be compared for
    // exact equality.
    const float t = anim->time("walk");
    EXPECT_TRUE(anim->play("walk"));
    EXPECT_EQ(anim->time("walk"), t) << "no rewind";
    anim->stop("walk");
    EXPECT_FALSE(anim->is_playing());
    EXPECT_TRUE(anim->play("walk"));
    EXPECT_EQ(anim->time("walk"), 0.f) << "a stopped clip starts over";
}

// The first fade would end 0.25 seconds after the second begins. "idle" still playing 0.45 seconds
// into the second fade shows that its end now depends on the new fade, and at 0.55 seconds, past
// the 0.5 asked for, both older clips are gone.
TEST_F(ClipPlayer, cross_fade_stops_every_other_clip_once_the_fade_is_over) {
    anim->play("idle");
    run(0.2f);
    anim->cross_fade("walk", 0.5f);
    run(0.25f);
    EXPECT_TRUE(anim->is_playing("idle"));
    EXPECT_TRUE(anim->is_playing("walk"));
    EXPECT_NEAR(anim->weight("idle"), 0.5f, 0.05f);
    EXPECT_NEAR(anim->weight("walk"), 0.5f, 0.05f);
    // A second fade half-way through takes over: both others fade from where they are.
    anim->cross_fade("shoot", 0.5f);
    run(0.45f);
    EXPECT_TRUE(anim->is_playing("idle"));
    EXPECT_TRUE(anim->is_playing("walk"));
    run(0.1f);
    EXPECT_FALSE(anim->is_playing("idle"));
    EXPECT_FALSE(anim->is_playing("walk"));
    EXPECT_TRUE(anim->is_playing("shoot"));
    EXPECT_FLOAT_EQ(anim->weight("shoot"), 1.f);
}

TEST_F(ClipPlayer, time_scale_zero_freezes_clips_and_fades) {
    anim->play("idle");
    anim->cross_fade("shoot", 0.5f);
    run(0.1f);
    const float t = anim->time("shoot"), w = anim->weight("shoot");
    world.set_time_scale(0.f);
    // Two seconds of frames, four times the fade's length: if fades ran on real time, "idle" would
    // have been stopped by now.
    for (int i = 0; i < 120; ++i) world.step(kDt);
    EXPECT_EQ(anim->time("shoot"), t);
    EXPECT_EQ(anim->weight("shoot"), w);
    EXPECT_TRUE(anim->is_playing("idle"));
}

TEST_F(ClipPlayer, an_unknown_clip_is_refused_and_logged_once) {
    LogCapture logs;
    EXPECT_FALSE(anim->play("dance"));
    EXPECT_FALSE(anim->cross_fade("dance"));
    EXPECT_FALSE(anim->is_playing("dance"));
    EXPECT_EQ(anim->clip_length("dance"), 0.f);
    // Four calls name the missing clip, yet one line is logged, so a script that asks every frame
    // does not flood the log.
    EXPECT_EQ(logs.count("no clip 'dance'"), 1);
    EXPECT_FALSE(anim->play()) << "no default clip";
    EXPECT_EQ(logs.count("no default clip"), 1);
}

TEST_F(ClipPlayer, the_default_clip_plays_from_the_first_frame_and_on_request) {
    GameObject* o = world.create_object("Auto");
    auto* a = o->add_component<Animation>();
    a->clips = {clip("idle", 1.f, true), clip("bolt", 0.6f)};
    a->default_clip = "idle";
    world.step(kDt);
    EXPECT_TRUE(a->is_playing("idle"));
    // play() without a name reads default_clip when called, so the new value takes effect and,
    // like a named play, stops the clip running before it.
    a->default_clip = "bolt";
    EXPECT_TRUE(a->play());
    EXPECT_TRUE(a->is_playing("bolt"));
    EXPECT_FALSE(a->is_playing("idle"));
    EXPECT_FLOAT_EQ(a->clip_length("bolt"), 0.6f);
}

// ---- poses ----

class Poses : public ClipPlayer {
protected:
    GameObject* arm = nullptr;
    // The base set-up comes first because it creates the model and its Animation. The children
    // must exist before add_clip, which looks up the key paths and logs those it cannot find below
    // the model.
    void SetUp() override {
        ClipPlayer::SetUp();
        GameObject* body = world.create_object("Body", model);
        arm = world.create_object("Arm", body);
        arm->transform().set_local_position({1.f, 0.f, 0.f});
        anim->clips.clear();
        anim->add_clip(clip("raise", 1.f, false,
                            {at("Body/Arm", 0.f, {1.f, 0.f, 0.f}, {0.f, 0.f, 0.f}),
                             at("Body/Arm", 1.f, {1.f, 2.f, 0.f}, {0.f, 90.f, 0.f})}));
        // A single key holds its pose for the whole clip, so "lower" keeps the arm at y = -2
        // whatever its time.
        anim->add_clip(clip("lower", 1.f, true, {at("Body/Arm", 0.f, {1.f, -2.f, 0.f})}));
    }
    float arm_yaw() const { return to_euler(arm->transform().local_rotation()).y; }
};

// Half a second is halfway between the keys: y is 1 between 0 and 2, and the yaw is 45 of 90
// degrees. One frame moves the arm by 2 / 60 = 0.033, which the 0.04 tolerance covers.
TEST_F(Poses, keys_move_the_child_between_them_and_hold_the_end_pose) {
    anim->play("raise");
    run(0.5f);
    EXPECT_NEAR(arm->transform().local_position().y, 1.f, 0.04f);
    EXPECT_NEAR(arm->transform().local_position().x, 1.f, 1e-4f);
    EXPECT_NEAR(arm_yaw(), 45.f, 2.f);
    // 1.1 seconds in all pass the clip's end, and the last step must land exactly on the end key
    // instead of stopping at the frame before it.
    run(0.6f);
    EXPECT_FALSE(anim->is_playing("raise"));
    EXPECT_NEAR(arm->transform().local_position().y, 2.f, 1e-4f) << "the end pose was shown before stopping";
    EXPECT_NEAR(arm_yaw(), 90.f, 0.1f);
    run(0.3f);
    EXPECT_NEAR(arm->transform().local_position().y, 2.f, 1e-4f) << "stopped clips leave the pose alone";
}

// A quarter second into a half-second fade both weights are 0.5. The height is -1 + 0.25 = -0.75,
// and the yaw is half of the 22.5 degrees "raise" has reached, 11.25.
TEST_F(Poses, a_cross_fade_blends_the_two_poses_by_weight) {
    anim->play("lower");
    run(0.1f);
    EXPECT_NEAR(arm->transform().local_position().y, -2.f, 1e-4f);
    anim->cross_fade("raise", 0.5f);
    run(0.25f);
    // Half of "lower" (-2) and half of "raise" at a quarter second (0.5).
    EXPECT_NEAR(arm->transform().local_position().y, 0.5f * -2.f + 0.5f * 0.5f, 0.1f);
    EXPECT_NEAR(arm_yaw(), 0.5f * 22.5f, 2.f) << "'lower' keys no rotation, so the rest pose makes up its half";
}

TEST_F(Poses, a_missing_child_is_logged_and_the_others_still_move) {
    LogCapture logs;
    // The missing path comes first, so a lookup that gave up at the first failure would leave the
    // arm unmoved.
    anim->add_clip(clip("wave", 1.f, false, {at("Hand", 0.f, {0.f, 5.f, 0.f}), at("Body/Arm", 0.f, {0.f, 3.f, 0.f})}));
    EXPECT_TRUE(logs.contains("clip 'wave' poses 'Hand', which is not below it"));
    anim->play("wave");
    run(0.1f);
    EXPECT_NEAR(arm->transform().local_position().y, 3.f, 1e-4f);
}

// Times outside the keys take the nearest end, and NaN, which compares false with everything, must
// give the first key. Inside, 0.25 is halfway from 1 to 2 and gives 1.5.
TEST(ClipTracks, any_time_samples_within_the_keys) {
    AnimationClip c = clip("raise", 1.f, false,
                           {at("Arm", 0.f, {0.f, 1.f, 0.f}), at("Arm", 0.5f, {0.f, 2.f, 0.f}), at("Arm", 1.f, {0.f, 3.f, 0.f})});
    ClipTracks tracks(c);
    struct Case {
        float time;
        float y;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {{std::numeric_limits<float>::quiet_NaN(), 1.f}, {-inf, 1.f}, {inf, 3.f}, {-1e30f, 1.f},
                          {1e30f, 3.f}, {0.25f, 1.5f}, {1.f, 3.f}};
    for (auto& k : cases) {
        SCOPED_TRACE(k.time);
        SampledPose p = tracks.sample(0, k.time);
        // The position is optional and is dereferenced next, so a missing one has to end the test
        // here.
        ASSERT_TRUE(p.position);
        EXPECT_NEAR(p.position->y, k.y, 1e-4f);
    }
}

TEST_F(Poses, time_scales_and_speeds_that_are_no_finite_number_are_refused_and_clips_keep_to_their_keys) {
    anim->add_clip(clip("spin", 1.f, true, {at("Body/Arm", 0.f, {1.f, 0.f, 0.f}), at("Body/Arm", 1.f, {1.f, 2.f, 0.f})}));
    anim->play("spin");
    // Capturing starts after the clip is added and played, so the two lines counted below come
    // from the two refused values.
    LogCapture log;
    world.set_time_scale(std::numeric_limits<float>::infinity());  // 1e300 from a script, as a float
    EXPECT_EQ(world.time().time_scale, 1.f);
    anim->set_speed("spin", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(anim->speed("spin"), 1.f);
    EXPECT_EQ(log.lines().size(), 2u);
    // A finite speed whose steps overflow the clip's time: it starts over.
    anim->set_speed("spin", 3e38f);
    for (int i = 0; i < 3; ++i) world.step(kDt);
    EXPECT_TRUE(std::isfinite(anim->time("spin")));
    const float y = arm->transform().local_position().y;
    EXPECT_TRUE(y >= 0.f && y <= 2.f) << y;
}

// ---- scene data ----

TEST(ClipData, clips_with_keys_load_inline_from_scene_data_and_bad_ones_are_named) {
    World world;
    std::string err;
    auto desc = Assets::instance().parse_scene_text("clips", R"({"objects": [
        {"name": "Gun", "children": [{"name": "Bolt"}],
         "components": [{"type": "Animation", "default_clip": "Idle", "animate_when_not_rendered": true,
                         "clips": [{"name": "Idle", "length": 2, "loop": true},
                                   {"name": "Bolt", "length": 0.5, "speed": 2,
                                    "keys": [{"path": "Bolt", "time": 0, "position": [0, 0, 0]},
                                             {"path": "Bolt", "time": 0.5, "position": [0, 0, -1], "scale": [1, 1, 2]}]}]}]}
    ]})", err);
    ASSERT_TRUE(desc) << err;
    ASSERT_TRUE(world.load_scene_desc(*desc, &err)) << err;
    world.step(kDt);
    auto* a = world.find("Gun")->get_component<Animation>();
    // The size is asserted before clips[1] is indexed below.
    ASSERT_EQ(a->clips.size(), 2u);
    EXPECT_TRUE(a->is_playing("Idle"));
    EXPECT_EQ(a->speed("Bolt"), 2.f);
    ASSERT_EQ(a->clips[1].keys.size(), 2u);
    // A part left out of the text stays empty instead of becoming zero, so the clip does not drive
    // the child's rotation.
    EXPECT_FALSE(a->clips[1].keys[0].rotation.has_value());
    a->play("Bolt");
    // At speed 2 the half-second clip is over after 15 frames; 30 frames show that position and
    // scale hold their end values after it stops.
    for (int i = 0; i < 30; ++i) world.step(kDt);
    EXPECT_NEAR(world.find("Gun/Bolt")->transform().local_position().z, -1.f, 1e-4f);
    EXPECT_NEAR(world.find("Gun/Bolt")->transform().local_scale().z, 2.f, 1e-4f);

    struct Bad {
        const char* clip;
        const char* message;
    };
    const Bad bad[] = {
        {R"({"name": "A", "length": 0})", "length must be positive"},
        {R"({"length": 1})", "a clip needs a name"},
        {R"({"name": "A", "lenght": 1})", "unknown clip entry 'lenght'"},
        {R"({"name": "A", "keys": [{"path": "B", "time": "soon"}]})", "clip 'A' key 0: 'time'"},
        {R"({"name": "A", "keys": [{"path": "B", "rotation": [1, 2]}]})", "'rotation'"},
    };
    // A bad clip may be refused while the text is parsed or while the scene is built. Either will
    // do, so the two messages are joined before the search, and the build is skipped when parsing
    // gave no description.
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.clip);
        std::string text = std::string(R"({"objects": [{"name": "X", "components": [{"type": "Animation", "clips": [)") +
                           b.clip + "]}]}]}";
        std::string e;
        auto d = Assets::instance().parse_scene_text("bad_clip", text, e);
        std::string build_error;
        bool built = d && world.load_scene_desc(*d, &build_error);
        EXPECT_FALSE(built);
        EXPECT_NE((e + build_error).find(b.message), std::string::npos) << e << build_error;
    }
}

// Copies of a template take its clips as first read: each copy has its own list,
// and a template replaced under the same name gives copies of the new clips.
TEST(ClipData, copies_of_a_template_each_get_the_templates_clips) {
    World world;
    // The length is the one thing that varies, so two versions of the template can be told apart
    // by it.
    auto text = [](float length) {
        return std::string(R"({"name": "gun", "children": [{"name": "Bolt"}], "components": [{"type": "Animation",
            "clips": [{"name": "Cycle", "length": )") +
               std::to_string(length) + R"(, "keys": [{"path": "Bolt", "time": 0, "position": [0, 0, -1]}]}]}]})";
    };
    std::string err;
    ASSERT_TRUE(Assets::instance().add_template_text("clip_copies", text(0.5f), err)) << err;
    auto first_template = Assets::instance().get_template("clip_copies", err);
    ASSERT_TRUE(first_template);
    GameObject* a = world.instantiate(*first_template);
    GameObject* b = world.instantiate(*first_template);
    ASSERT_TRUE(a && b);
    auto& clips_a = a->get_component<Animation>()->clips;
    auto& clips_b = b->get_component<Animation>()->clips;
    ASSERT_EQ(clips_b.size(), 1u);
    EXPECT_EQ(clips_b[0].name, "Cycle");
    EXPECT_FLOAT_EQ(clips_b[0].length, 0.5f);
    ASSERT_EQ(clips_b[0].keys.size(), 1u);
    EXPECT_EQ(clips_b[0].keys[0].path, "Bolt");
    // Changes one copy after the other was made. The second copy must keep 0.5, and so must a
    // third made afterwards, which shows that the template's own clips were not written through.
    clips_a[0].length = 9.f;
    EXPECT_FLOAT_EQ(clips_b[0].length, 0.5f) << "a copy's list is its own";
    EXPECT_FLOAT_EQ(world.instantiate(*first_template)->get_component<Animation>()->clips[0].length, 0.5f);

    // Registers new text under the name already in use. Clips remembered by template name alone
    // would still give 0.5 here instead of 2.
    ASSERT_TRUE(Assets::instance().add_template_text("clip_copies", text(2.f), err)) << err;
    auto second_template = Assets::instance().get_template("clip_copies", err);
    ASSERT_TRUE(second_template);
    EXPECT_FLOAT_EQ(world.instantiate(*second_template)->get_component<Animation>()->clips[0].length, 2.f);
}

}  // namespace
