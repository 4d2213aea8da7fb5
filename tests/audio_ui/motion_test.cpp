// The panel effects under pause and slow motion, their restarts, and the
// small helpers (switches, timed hide, detach, textures, scratch).
#include "engine/anim/animation.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/ads/custom_interstitial.h"
#include "game/audio_ui/change_textures.h"
#include "game/audio_ui/curveMove.h"
#include "game/audio_ui/curve_fadeout.h"
#include "game/audio_ui/curve_fadeout_image.h"
#include "game/audio_ui/curve_move_disable.h"
#include "game/audio_ui/popup_scaling.h"
#include "game/audio_ui/popup_scaling_disable.h"
#include "game/audio_ui/scratch_effect.h"
#include "game/audio_ui/sprite_switch.h"
#include "game/session/game_manager1.h"
#include "game/shared/profile_keys.h"
#include "tests/audio_ui/audio_ui_support.h"

using game::GameManager1;
namespace profile = game::profile;

namespace {

// The cases change the world's time scale and the static sound volume, so both are put back after
// a test; a case that touches another static, such as the mute flag, has to restore it itself.
class Motion : public game_test::SoundWorld {
protected:
    void SetUp() override {
        GameManager1::sound_volume = 1.f;
    }
    void TearDown() override {
        world.set_time_scale(1.f);
        GameManager1::sound_volume = 0.f;
    }
    // A panel with `component` (JSON) and an inactive follow-up "Next".
    engine::GameObject* panel(const std::string& component) {
        // The component text is spliced in behind an AudioSource, an Image and a RawImage, so the
        // same panel serves effects that sound, fade an image or fade a raw image. "Next" starts
        // inactive, so finding it active later counts as the reveal.
        load(R"({"objects": [{"name": "Next", "active": false},
                             {"name": "Panel", "position": [0, 0, 0], "components": [
                                {"type": "AudioSource"}, {"type": "Image"}, {"type": "RawImage", "color": [0.2, 0.4, 0.6, 1]},
                                )" + component + R"(]}]})");
        return any("Panel");
    }
    // Looks the panel up by name on each call. Callers use the result unchecked, so T must be a
    // type the case really put on the panel.
    template <class T>
    T* effect() { return any("Panel")->get_component<T>(); }
};

struct PausedCase {
    // Also printed when a check fails, which tells the rows apart.
    const char* component;
    int frames_to_end;  // frames at time scale 0 until the step reaches 1
    int reveal_frame;   // frame on which "Next" is first active; -1 never
};

// A straight-line curve and the step gained per paused frame: 0.03 (34
// frames), 0.025 for the slide (40), and the slide-and-hide's own 0.015.
const PausedCase kPaused[] = {
    {R"({"type": "popup_scaling", "curve": [[0, 0], [1, 1]], "next_obj": ["Next"]})", 34, 35},
    {R"({"type": "popup_scaling_disable", "curve": [[0, 0], [1, 1]], "next_obj": ["Next"]})", 34, 18},
    {R"({"type": "curveMove", "curve": [[0, 0], [1, 1]], "next_obj": ["Next"]})", 40, 17},
    {R"({"type": "curve_fadeout", "curve": [[0, 0], [1, 1]]})", 34, -1},
    {R"({"type": "curve_fadeout_image", "curve": [[0, 0], [1, 1]], "next_obj": ["Next"]})", 34, 35},
    {R"({"type": "curve_move_disable", "next_obj": ["Next"]})", 66, -1},
};

// Joins the panel helper with a parameter, so that one test body runs over the rows of kPaused.
class PausedEffects : public Motion, public ::testing::WithParamInterface<PausedCase> {};

}  // namespace

TEST_P(PausedEffects, finish_while_the_game_is_paused_and_reveal_on_time) {
    const PausedCase& c = GetParam();
    engine::GameObject* p = panel(c.component);
    // Fetched through the type the effects of the table share, which lets one loop read the step
    // of each row whatever its concrete type.
    auto* step_of = p->get_component<game::curve_step>();
    ASSERT_NE(step_of, nullptr);
    // Stopped before the first frame, so the progress seen comes from the fixed paused step and
    // not from elapsed time.
    world.set_time_scale(0.f);
    int ended = -1, revealed = -1;
    // Eighty frames outlast the slowest row: at 0.015 a frame, 66 frames give 0.99 and the 67th
    // passes 1, hence the tolerance of one frame on the end. The reveal is matched exactly:
    // popup_scaling_disable stands at 17 * 0.03 = 0.51 after 17 frames and shows "Next" on the
    // 18th.
    for (int f = 1; f <= 80; ++f) {
        step();
        // Both frame numbers keep their first hit. The small margin absorbs rounding, since 0.025
        // added forty times may land just under 1, and the active test catches an effect that
        // hides its own panel at the end.
        if (ended < 0 && (step_of->incrementStep >= 1.f - 1e-4f || !p->active_self())) ended = f;
        if (revealed < 0 && any("Next")->active_self()) revealed = f;
    }
    // The first frame starts the effect (step 0) and already takes one paused step.
    EXPECT_NEAR(ended, c.frames_to_end, 1) << c.component;
    EXPECT_EQ(revealed, c.reveal_frame) << c.component;
}

INSTANTIATE_TEST_SUITE_P(Members, PausedEffects, ::testing::ValuesIn(kPaused));

TEST_F(Motion, a_pop_in_reaches_its_final_scale_in_play_at_its_speed) {
    // The curve begins at 0.1 rather than 0, so the first frame must give 0.2 + 0.8 * 0.1 = 0.28;
    // a reset without the move would leave 0.2 and be noticed.
    engine::GameObject* p = panel(R"({"type": "popup_scaling", "initial_scale_factor": 0.2, "final_scale_factor": 1,
                                      "speed": 2, "curve": [[0, 0.1], [1, 1]]})");
    step();
    EXPECT_NEAR(p->transform().local_scale().x, 0.2f + 0.8f * 0.1f, 1e-4f) << "reset, then one move by curve(0)";
    // A frame is a sixtieth of a second, so forty last about 0.67 s, more than the half second
    // needed.
    step(40);  // 0.5 s at speed 2
    EXPECT_GE(effect<game::popup_scaling>()->incrementStep, 1.f);
    EXPECT_NEAR(p->transform().local_scale().x, 1.f, 0.01f);
}

TEST_F(Motion, the_pop_in_and_the_slide_wait_behind_the_house_interstitial_and_the_others_do_not) {
    struct Case {
        const char* component;
        bool freezes;
    };
    const Case cases[] = {{R"({"type": "popup_scaling", "curve": [[0, 0], [1, 1]]})", true},
                          {R"({"type": "curveMove", "curve": [[0, 0], [1, 1]]})", true},
                          {R"({"type": "popup_scaling_disable", "curve": [[0, 0], [1, 1]]})", false},
                          {R"({"type": "curve_fadeout_image", "curve": [[0, 0], [1, 1]]})", false}};
    for (const Case& c : cases) {
        panel(c.component);
        auto* fx = any("Panel")->get_component<game::curve_step>();
        step();
        // Read after one frame, once the effect has started, so that an unchanged value later
        // means a held step and not an effect still waiting to begin.
        float before = fx->incrementStep;
        game::Custom_Interstitial::custom_ins_started = true;
        step(10);
        // The flag is static: left set, it would also hold back the panel of the next row.
        game::Custom_Interstitial::custom_ins_started = false;
        EXPECT_EQ(fx->incrementStep == before, c.freezes) << c.component;
        // One free frame must move the step on in both kinds of row, so a held effect resumes
        // without being enabled again.
        step();
        EXPECT_GT(fx->incrementStep, before) << c.component;
    }
}

TEST_F(Motion, a_slide_restarts_from_where_it_was_hidden_plus_its_offset) {
    // The curve is flat at 0.1, so progress cannot come from the curve rising. The panel still has
    // to advance, which it does by covering a tenth of the remaining way each frame: -180, then
    // -162, then -145.8.
    engine::GameObject* p = panel(R"({"type": "curveMove", "curve": [[0, 0.1], [1, 0.1]], "quickSlideDistance": [-200, 0, 0]})");
    step();
    float first = p->transform().local_position().x;
    EXPECT_NEAR(first, -200.f + 200.f * 0.1f, 1e-3f) << "from the resting place minus 200, a tenth of the way back";
    step(5);
    float halfway = p->transform().local_position().x;
    EXPECT_GT(halfway, first);
    // No frame runs between hiding, showing and the checks, so the restart has to happen within
    // the enabling call. The offset is added to the place where the panel was hidden: from about
    // -106 it goes to about -306, not back to -200.
    p->set_active(false);
    p->set_active(true);
    EXPECT_NEAR(p->transform().local_position().x, halfway - 200.f, 1e-3f);
    EXPECT_EQ(effect<game::curveMove>()->incrementStep, 0.f);
    EXPECT_EQ(effect<game::curveMove>()->targetToReach, engine::vec3(0.f)) << "the resting place stays the first one";
}

TEST_F(Motion, a_fade_enabled_again_reaches_full_opacity_within_a_few_frames) {
    // With a flat curve of 0.05 the first frame gives 0.5 + 0.5 * 0.05 = 0.525. The red channel is
    // checked too, because a fade may change alpha alone.
    engine::GameObject* p = panel(R"({"type": "curve_fadeout", "speed": 1, "curve": [[0, 0.05], [1, 0.05]]})");
    auto* image = p->get_component<engine::RawImage>();
    step();
    EXPECT_NEAR(image->color.a, 0.5f + 0.5f * 0.05f, 1e-4f) << "the first fade starts at half alpha";
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    // Three more frames leave the first fade well short of opaque, which sets it apart from the
    // quick second one below.
    step(3);
    EXPECT_LT(image->draw_color(engine::vec4(1.f)).a, 0.7f);
    p->set_active(false);
    p->set_active(true);
    EXPECT_EQ(image->color.a, 0.f) << "later fades start clear";
    // A twentieth of the way from 0 to 255 is already 12.75, far above 1, so the drawn alpha is
    // compared after clamping and not the stored one.
    step(2);
    EXPECT_EQ(image->draw_color(engine::vec4(1.f)).a, 1.f) << "aimed at alpha 255, drawn opaque at once";
}

TEST_F(Motion, the_image_fade_counts_slow_motion_as_paused_and_may_hide_itself) {
    // Speed 0 removes any progress from play time, so the fade can advance only by the paused step
    // of 0.03: the first frame gives 0.2 + 0.6 * 0.03 = 0.218.
    engine::GameObject* p = panel(R"({"type": "curve_fadeout_image", "initial_offset": 0.2, "final_offset": 0.8,
                                      "should_disable": true, "speed": 0, "curve": [[0, 0], [1, 1]], "next_obj": ["Next"]})");
    auto* image = p->get_component<engine::Image>();
    world.set_time_scale(0.5f);  // the kill-cam
    step();
    EXPECT_NEAR(image->color.a, 0.2f + 0.6f * 0.03f, 1e-4f);
    // At 0.03 a frame the fade needs 34 frames, so sixty leave room to spare.
    ASSERT_TRUE(step_until([&] { return !p->active_self(); }, 60));
    EXPECT_NEAR(image->color.a, 0.8f, 0.01f);
    EXPECT_TRUE(any("Next")->active_self());
    p->set_active(true);  // enabled again: the follow-up hides until the end
    EXPECT_FALSE(any("Next")->active_self());
    EXPECT_NEAR(image->color.a, 0.2f, 1e-4f);
}

TEST_F(Motion, sound_driven_pop_ins_strike_at_three_tenths) {
    // The effect names its spark and its sound as plain strings, so both are registered before a
    // panel refers to them.
    game_test::add_template("spark", R"({"name": "Spark"})");
    game_test::clip_of("hit", 0.5);
    struct Case {
        const char* type;
        float volume;
        bool muted;
        std::vector<std::string> heard;
        bool spawned, at_fixed_point, revealed;
    };
    // The first two rows differ in how often the sound is heard, where the spark appears and
    // whether "Next" is shown. The last two are silenced, one by volume and one by the mute flag;
    // neither leaves a spark, yet both reveal "Next".
    const Case cases[] = {
        {"popup_scaling", 1.f, false, {"hit", "hit"}, true, false, true},
        {"popup_scaling_disable", 1.f, false, {"hit"}, true, true, false},
        {"popup_scaling", 0.f, false, {}, false, false, true},   // no start sound: done without a second
        {"popup_scaling_disable", 1.f, true, {}, false, true, true},
    };
    for (const Case& c : cases) {
        // The log gathers events across rows, so it is emptied before the sounds and spawns of
        // this row are counted.
        log.events.clear();
        GameManager1::sound_volume = c.volume;
        GameManager1::isSoundMute = c.muted;
        engine::GameObject* p = panel(std::string(R"({"type": ")") + c.type + R"(", "is_sound_depended": true,
            "hit_sound": "hit", "sound_end_effect": "spark", "curve": [[0, 0], [1, 1]], "next_obj": ["Next"])" +
                                    (c.at_fixed_point ? R"(, "instantiate_x_pos": 5, "instantiate_y_pos": 6)" : "") + "}");
        // Moved before the first frame, so that the spark's x and y can be traced to the panel.
        // Its z is expected at -22 and not at the panel's 3, with or without a fixed point.
        p->transform().set_local_position({1, 2, 3});
        step(70);  // past the half-second sound, and past the plain one-second step
        EXPECT_EQ(sounds(), c.heard) << c.type << " " << c.volume << c.muted;
        auto spawns = log.spawns("spark");
        ASSERT_EQ(spawns.size(), c.spawned ? 1u : 0u) << c.type;
        if (c.spawned && !spawns.empty()) {
            engine::vec3 at = game_test::spawn_position(spawns[0]);
            EXPECT_EQ(at, c.at_fixed_point ? engine::vec3(5, 6, -22) : engine::vec3(1, 2, -22)) << c.type;
        }
        EXPECT_EQ(any("Next")->active_self(), c.revealed) << c.type;
    }
    // TearDown restores the volume but not this flag.
    GameManager1::isSoundMute = false;
}

TEST_F(Motion, the_switch_shows_the_sound_state_until_music_is_pressed) {
    // The two settings start out opposite, so the first "on" and "YES" can only stem from Sound.
    // Music starts muted, so flipping it later reads "YES" again.
    profile::set(profile::Music, profile::muted);
    profile::set(profile::Sound, profile::unmuted);
    load(R"({"objects": [{"name": "Switch", "components": [{"type": "Image"},
                {"type": "sprite_switch", "image_1": "on", "image_2": "off"}],
             "children": [{"name": "Caption", "components": [{"type": "Text", "text": "?"}]}]}]})");
    step();
    auto* image = any("Switch")->get_component<engine::Image>();
    auto* caption = any("Caption")->get_component<engine::Text>();
    EXPECT_EQ(image->sprite, "on");
    EXPECT_EQ(caption->text, "YES");
    any("Switch")->send_message("sprite_swap");
    EXPECT_EQ(image->sprite, "off");
    EXPECT_EQ(caption->text, "NO");
    any("Switch")->send_message("sprite_swap2");
    EXPECT_EQ(caption->text, "YES");
}

TEST_F(Motion, timed_hide_detach_texture_switch_and_clip_speed) {
    load(R"({"objects": [
        {"name": "Toast", "components": [{"type": "diable_after", "disable_after": 0.5}]},
        {"name": "Panel", "children": [{"name": "Effect", "position": [1, 0, 0], "components": [{"type": "remove_parent"}]},
                                       {"name": "Effect2", "components": [{"type": "disbale_parent"}]}]},
        {"name": "Enemy", "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "box"},
            {"type": "change_textures", "not_random": true, "textures": ["camo_a", "camo_b", "camo_c"]}]}]},
        {"name": "Remote", "components": [{"type": "texture_no", "obj": "Enemy/Body"}]},
        {"name": "Flag", "components": [{"type": "Animation", "clips": [{"name": "wave", "length": 1}]},
                                        {"type": "animation_acc_time", "animation_name": "wave"}]}]})");
    // Moved while the children are still attached, so Effect stands at 10 + 1 = 11 in the world.
    // Detaching must keep that place and not fall back to the local 1.
    any("Panel")->transform().set_local_position({10, 0, 0});
    step();
    EXPECT_EQ(any("Effect")->transform().parent(), nullptr);
    EXPECT_EQ(any("Effect")->transform().position(), engine::vec3(11, 0, 0)) << "where it stood";
    EXPECT_EQ(any("Effect2")->transform().parent(), nullptr);
    EXPECT_FLOAT_EQ(any("Flag")->get_component<engine::Animation>()->speed("wave"), 0.3f);
    auto* body = any("Body")->get_component<engine::MeshRenderer>();
    EXPECT_EQ(body->texture, "") << "not random: nothing chosen";
    // The number is a zero-based index, so 2 picks the third name. With three textures 3 is out of
    // range and leaves the last choice standing.
    any("Remote")->send_message("texture_is", 2);
    EXPECT_EQ(body->texture, "camo_c");
    any("Remote")->send_message("texture_is", 3);
    EXPECT_EQ(body->texture, "camo_c");

    world.set_time_scale(0.f);
    // Sixty frames would be a full second of play, twice the toast's half second, yet with time
    // stopped none of it counts.
    step(60);
    EXPECT_TRUE(any("Toast")->active_self()) << "game time";
    world.set_time_scale(1.f);
    ASSERT_TRUE(step_until([&] { return !any("Toast")->active_self(); }, 40));
    // Showing the toast again must start a fresh half second, which forty frames (about 0.67 s)
    // cover.
    any("Toast")->set_active(true);
    EXPECT_TRUE(step_until([&] { return !any("Toast")->active_self(); }, 40)) << "every enabling";
}

TEST_F(Motion, a_random_texture_is_told_to_the_root) {
    load(R"({"objects": [{"name": "Enemy", "children": [{"name": "Body", "components": [{"type": "MeshRenderer", "mesh": "box"},
            {"type": "change_textures", "textures": ["camo_a", "camo_b", "camo_c"]}]}]}]})");
    // Seeded before the first frame, since that is when the texture is drawn. The helper finds a
    // seed whose draw from 0 up to 3 gives 1, hence camo_b and the reported "1".
    engine::random::seed(game_test::seed_giving(1, 0, 3));
    step();
    EXPECT_EQ(any("Body")->get_component<engine::MeshRenderer>()->texture, "camo_b");
    auto told = log.messages("text_no");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].fields.value("to", ""), "Enemy");
    EXPECT_EQ(told[0].fields.value("value", ""), "1");
}

TEST_F(Motion, a_scratch_is_drawn_in_then_stretched_to_its_width) {
    load(R"({"objects": [{"name": "Scratch", "components": [{"type": "Image"},
                {"type": "scratch_effect", "child_image": "Scratch/Mark"}],
             "children": [{"name": "Mark", "components": [{"type": "Image"}]}]}]})");
    auto* fx = any("Scratch")->get_component<game::scratch_effect>();
    auto* mark = any("Mark")->get_component<engine::Image>();
    step();
    // The final scale is drawn at random, so its range is checked here and the drawn value itself
    // serves as the goal further down.
    EXPECT_GE(fx->final_scale.x, 2.5f);
    EXPECT_LE(fx->final_scale.x, 3.f);
    EXPECT_GE(fx->final_scale.y, 1.f);
    EXPECT_LE(fx->final_scale.y, 1.3f);
    EXPECT_TRUE(step_until([&] { return mark->fill_amount > 0.99f; }, 20)) << "about a quarter second";
    // The width is still untouched when the fill is done: the two phases run one after the other.
    EXPECT_EQ(any("Scratch")->transform().local_scale().x, 1.f);
    EXPECT_TRUE(step_until([&] { return any("Scratch")->transform().local_scale().x >= fx->final_scale.x; }, 100));
    EXPECT_GT(world.time().time, 1.7);
    // Ten further frames show that the stretch stops exactly at the drawn width and does not run
    // past it.
    step(10);
    EXPECT_FLOAT_EQ(any("Scratch")->transform().local_scale().x, fx->final_scale.x);
}
