/*
 * Runs AudioSource components inside a World whose AudioMixer is registered as a system, so voices
 * move on when world.step runs. The tests start, pause, stop or move sources, step a known number
 * of frames, and compare the outcome with clip length divided by pitch. Gains, positions and voice
 * order are read from an output that records what the mixer submits, and starts are read from an
 * event sink. The clip library and the bus settings live outside the fixture, so clip names are
 * reused between tests and bus changes have to be reset.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

using namespace engine;

namespace {

// Expected frame counts follow from this step: 0.5 s at pitch 2 lasts 0.25 s, which is 15 frames.
constexpr float kFrame = 1.f / 60;

// A silent mono clip of `seconds` at 1 kHz, kept in the library under `name`.
ClipRef clip_of(const std::string& name, double seconds) {
    // The cast truncates, so 0.5 is added to round to the nearest sample: 0.01 s gives 10.5 and
    // then 10 samples. The same name may be added again with another length, and the tests rely on
    // the returned ref having the new one.
    return ClipLibrary::instance().add(name, std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000 + 0.5)),
                                       1, 1000);
}

// Records what the mixer feeds an output, frame by frame.
struct Recorder : AudioOutput {
    ListenerFeed listener;
    std::vector<VoiceFeed> voices;
    int frames = 0;
    // Replaces the previous frame's data, so `voices` shows the latest submit while `frames`
    // counts them all. The arguments are copied because the tests read them after world.step has
    // returned.
    void submit(const ListenerFeed& l, const std::vector<VoiceFeed>& v) override {
        listener = l;
        voices = v;
        ++frames;
    }
};

// Gives each test its own world and mixer. Nothing advances between calls to world.step, so a test
// can start several sounds on the same frame.
class Audio : public ::testing::Test {
protected:
    void SetUp() override { world.add_system(&mixer, 100); }
    // The world was given the mixer's address. `mixer` is declared after `world` and so is
    // destroyed first, which is why it has to be unregistered here.
    void TearDown() override { world.remove_system(&mixer); }
    AudioSource* source(const std::string& name = "S") {
        return world.create_object(name)->add_component<AudioSource>();
    }
    // Steps frames until `pred` turns false (at most `limit`); returns the
    // number of the frame after which it was false.
    template <class P>
    int frames_while(P pred, float frame = kFrame, int limit = 1000) {
        // The step comes before the check, so the smallest result is 1, even when `pred` was
        // already false on entry.
        for (int f = 1; f <= limit; ++f) {
            world.step(frame);
            if (!pred()) return f;
        }
        // The limit ran out with `pred` still true. No frame number is negative, so a sound that
        // does not end fails both an equality check and a "greater than 0" check.
        return -1;
    }

    World world;
    AudioMixer mixer;
};

}  // namespace

// The expected count is seconds / pitch / frame, so 1 s at pitch 0.5 takes 120 frames of 1/60.
// Time scale has no part in it.
TEST_F(Audio, a_clip_plays_for_its_length_over_pitch_in_real_frame_time) {
    struct Case {
        double seconds;
        float pitch;
        float time_scale;
        int last_frame;  // the frame after which the source is silent
        float frame = kFrame;
    };
    const Case cases[] = {
        {1.0, 1.f, 1.f, 60},
        {1.0, 0.5f, 1.f, 120},
        {0.5, 2.f, 1.f, 15},
        {1.0, 1.f, 0.f, 60},    // paused game time does not hold sound
        {1.0, 1.f, 0.25f, 60},  // nor does slow motion slow it
        {0.01, 1.f, 1.f, 1},    // shorter than a frame: gone after one
        {1.0, 1.f, 1.f, 50, 1.f / 50},  // 1/50 in float falls a hair short
        {1.0, 1.f, 1.f, 2, 0.5f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.seconds) + " pitch " + std::to_string(c.pitch) + " time scale " +
                     std::to_string(c.time_scale));
        // The scale stays on the world until the next case sets its own, so each case has to state
        // it, even when it is 1.
        world.set_time_scale(c.time_scale);
        AudioSource* s = source();
        s->clip = clip_of("c", c.seconds);
        s->pitch = c.pitch;
        s->play();
        EXPECT_TRUE(s->is_playing());
        // The count starts at the first step after play(), so the frame in which the clip runs out
        // is included.
        EXPECT_EQ(frames_while([&] { return s->is_playing(); }, c.frame), c.last_frame);
        EXPECT_EQ(s->voice_count(), 0);
        // Removes this case's source before the next one is made; the step lets the destruction
        // take effect.
        world.destroy(&s->game_object());
        world.step(kFrame);
    }
}

// One source is carried through all the stages, so each expected position builds on the one
// before: 0.5 s after 30 frames, unchanged through 600 frames at pitch 0, then wrapped by the
// loop.
TEST_F(Audio, playback_position_follows_pitch_holds_at_pitch_zero_and_wraps_when_looping) {
    AudioSource* s = source();
    s->clip = clip_of("c", 1.0);
    s->play();
    for (int i = 0; i < 30; ++i) world.step(kFrame);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->pitch = 0.f;
    for (int i = 0; i < 600; ++i) world.step(kFrame);
    EXPECT_TRUE(s->is_playing()) << "pitch 0 holds the sound";
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    s->pitch = 1.f;
    s->loop = true;
    // 45 frames add 0.75 s to the held 0.5 s. The sum of 1.25 s wraps round the 1 s clip to 0.25
    // s.
    for (int i = 0; i < 45; ++i) world.step(kFrame);
    EXPECT_TRUE(s->is_playing()) << "a loop goes on past its end";
    EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
    s->set_time(0.9f);
    // A single step of 0.2 s that crosses the end: 0.9 + 0.2 = 1.1, so the overshoot of 0.1 s has
    // to be kept rather than the position reset to 0.
    world.step(kFrame * 12);
    EXPECT_NEAR(s->time(), 0.1f, 1e-4f);
    s->loop = false;
    // With the loop off, the 0.9 s left from position 0.1 take 54 frames.
    EXPECT_EQ(frames_while([&] { return s->is_playing(); }), 54);
}

// The assigned clip has one voice that play() restarts, while each play_one_shot() adds a voice of
// its own. time() reports the assigned clip and stays 0 while one-shots alone are sounding.
TEST_F(Audio, one_shots_overlap_as_voices_and_leave_the_assigned_clip_alone) {
    AudioSource* s = source();
    ClipRef music = clip_of("music", 10.0);
    ClipRef shot = clip_of("shot", 0.5);
    s->clip = music;
    s->play_one_shot(shot, 0.5f);
    EXPECT_EQ(s->clip, music);
    EXPECT_TRUE(s->is_playing()) << "a one-shot alone makes the source play";
    for (int i = 0; i < 10; ++i) world.step(kFrame);
    s->play_one_shot(shot);
    EXPECT_EQ(s->voice_count(), 2);
    EXPECT_EQ(s->time(), 0.f) << "the assigned clip does not play";
    s->play();
    EXPECT_EQ(s->voice_count(), 3) << "play starts the clip and keeps the one-shots";
    s->play();
    EXPECT_EQ(s->voice_count(), 3) << "play again restarts the clip, it does not add it";
    // A shot lasts 30 frames, and 10 had passed before the second one began, so the first has 20
    // left and the second ends 10 frames after it.
    EXPECT_EQ(frames_while([&] { return s->voice_count() == 3; }), 20) << "the first one-shot ends 0.5 s after it began";
    EXPECT_EQ(frames_while([&] { return s->voice_count() == 2; }), 10);
    EXPECT_EQ(s->clip, music);
    s->stop();
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(s->voice_count(), 0) << "stop silences the one-shots too";
}

// While paused, is_playing() is false but voice_count() stays at 2, so the count is what tells a
// pause from a stop. The 120 paused frames use up no clip time: 30 of the 60 frames are still to
// come afterwards.
TEST_F(Audio, pause_holds_every_voice_and_unpause_goes_on) {
    AudioSource* s = source();
    s->clip = clip_of("c", 1.0);
    s->play();
    s->play_one_shot(clip_of("o", 1.0));
    for (int i = 0; i < 30; ++i) world.step(kFrame);
    s->pause();
    EXPECT_FALSE(s->is_playing());
    for (int i = 0; i < 120; ++i) world.step(kFrame);
    EXPECT_EQ(s->voice_count(), 2);
    s->unpause();
    EXPECT_EQ(frames_while([&] { return s->is_playing(); }), 30);
}

TEST_F(Audio, disabled_sources_do_not_play_and_disabling_stops_them) {
    AudioSource* s = source();
    s->clip = clip_of("c", 1.0);
    s->play();
    s->set_enabled(false);
    EXPECT_FALSE(s->is_playing());
    // Capturing starts after the source was disabled, so the counts below cover the refused calls:
    // play() while disabled, a one-shot on an inactive object, and a one-shot without a clip, with
    // one line for each.
    LogCapture log;
    s->play();
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(log.lines().size(), 1u);
    s->set_enabled(true);
    // The component is enabled again here, so it is the inactive object alone that refuses the
    // next one-shot.
    s->game_object().set_active(false);
    s->play_one_shot(s->clip);
    EXPECT_EQ(s->voice_count(), 0);
    s->game_object().set_active(true);
    s->play_one_shot(ClipRef());
    EXPECT_EQ(s->voice_count(), 0) << "no clip, no voice";
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(Audio, play_on_awake_starts_the_assigned_clip_when_enabled) {
    GameObject* o = world.create_object("O");
    // The object is inactive while it is put together, so the clip and the flag are already set
    // when activation enables the source.
    o->set_active(false);
    auto* s = o->add_component<AudioSource>();
    s->clip = clip_of("c", 1.0);
    s->play_on_awake = true;
    EXPECT_FALSE(s->is_playing());
    o->set_active(true);
    EXPECT_TRUE(s->is_playing());
}

TEST_F(Audio, a_clip_played_at_a_point_goes_quiet_when_done_and_its_object_serves_the_next) {
    ClipRef boom = clip_of("boom", 0.5);
    // Counts are compared with this start value. A finished one-shot object is switched off but
    // still counted, which is how reuse shows up below as no increase.
    std::size_t before = world.object_count();
    GameObject* o = play_clip_at_point(boom, vec3(3, 0, 4), 0.7f);
    ASSERT_TRUE(o);
    auto* s = o->get_component<AudioSource>();
    EXPECT_EQ(o->transform().position(), vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(s->volume, 0.7f);
    EXPECT_FLOAT_EQ(s->spatial_blend, 1.f);
    EXPECT_EQ(world.object_count(), before + 1);
    s->min_distance = 30.f;  // a caller's own setting, not to be inherited
    // 0.5 s is 30 frames. The wait is on the object's active state, since going inactive is what
    // marks it as free for the next call.
    EXPECT_EQ(frames_while([&] { return o->active_in_hierarchy(); }), 30);
    EXPECT_FALSE(s->is_playing());

    // The next one is that object again, as a new one would be: its settings and
    // pose are the function's, and it numbers after everything made meanwhile.
    o->transform().set_local_scale(vec3(2.f));
    // Made while the one-shot object lies idle, so that the serial check can tell a renewed serial
    // from the one it had before.
    GameObject* between = world.create_object("Between");
    GameObject* again = play_clip_at_point(boom, vec3(1, 2, 3), 0.5f);
    EXPECT_EQ(again, o);
    EXPECT_TRUE(again->active_in_hierarchy());
    EXPECT_GT(again->serial(), between->serial());
    // The source's serial is renewed after its object's, the order a new object and its added
    // component would have.
    EXPECT_GT(s->serial(), again->serial());
    EXPECT_EQ(again->transform().position(), vec3(1, 2, 3));
    EXPECT_EQ(again->transform().local_scale(), vec3(1.f));
    EXPECT_FLOAT_EQ(s->volume, 0.5f);
    EXPECT_FLOAT_EQ(s->min_distance, 1.f);
    EXPECT_TRUE(s->is_playing());
    // The two are the reused object and "Between"; a freshly made one-shot object would have
    // brought the count to 3 more than before.
    EXPECT_EQ(world.object_count(), before + 2);
    // While it plays, another call makes another object.
    GameObject* second = play_clip_at_point(boom, vec3(0.f), 1.f);
    EXPECT_NE(second, o);

    LogCapture log;
    EXPECT_EQ(play_clip_at_point(ClipRef(), vec3(0.f)), nullptr);
    EXPECT_EQ(world.object_count(), before + 3);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(Audio, a_renewed_one_shot_leaves_later_serials_as_a_new_one_would) {
    // Two runs of the same calls: the later objects' serials (which events carry)
    // must not tell whether the one-shot's object was kept or made anew.
    ClipRef tick = clip_of("tick", 0.1);
    GameObject* first = play_clip_at_point(tick, vec3(0.f));
    // 0.1 s is 6 frames, so after 10 the first shot has ended and its object is idle.
    for (int i = 0; i < 10; ++i) world.step(kFrame);
    EXPECT_EQ(play_clip_at_point(tick, vec3(0.f)), first);  // kept and renewed
    const std::uint64_t kept = world.create_object("Later")->serial();

    // A second world repeats the same calls with nothing created before them, so its serials can
    // be compared with the fixture world's. play_clip_at_point() takes no world, and the
    // comparison depends on these shots landing in this one.
    World fresh;
    AudioMixer fresh_mixer;
    fresh.add_system(&fresh_mixer, 100);
    // No mixer step between the shots: the first still plays, so the second is new.
    play_clip_at_point(tick, vec3(0.f));
    play_clip_at_point(tick, vec3(0.f));
    EXPECT_EQ(fresh.create_object("Later")->serial(), kept);
    // `fresh_mixer` is destroyed before `fresh`, so it has to be unregistered first, as in
    // TearDown.
    fresh.remove_system(&fresh_mixer);
}

// Re-parented, renamed or given more: the object is the caller's now, and goes.
TEST_F(Audio, a_one_shot_object_a_caller_changed_is_destroyed_when_done) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing; the world and
        // the object are passed in.
        void (*change)(World&, GameObject&);
    };
    const Case cases[] = {
        {"parented", [](World& w, GameObject& o) { o.transform().set_parent(w.create_object("P")); }},
        {"renamed", [](World&, GameObject& o) { o.set_name("Mine"); }},
        {"tagged", [](World&, GameObject& o) { o.set_tag("Player"); }},
        {"more components", [](World&, GameObject& o) { o.add_component<AudioListener>(); }},
    };
    ClipRef tick = clip_of("tick", 0.1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* o = play_clip_at_point(tick, vec3(0.f));
        // A Ref turns false once its object is destroyed, which a raw pointer could not show.
        Ref<GameObject> ref = o;
        c.change(world, *o);
        // An object that was merely switched off for reuse would keep the Ref true until the
        // limit, and the result would be -1.
        EXPECT_GT(frames_while([&] { return static_cast<bool>(ref); }), 0);
    }
}

// Voices are fed by source in creation order, with the assigned clip before the one-shot: index 0
// is the flat clip, 1 its one-shot, 2 the placed source and 3 the muted one.
TEST_F(Audio, output_is_fed_gain_pitch_and_place_of_every_voice) {
    auto rec = std::make_unique<Recorder>();
    // Ownership moves to the mixer on the next line, so the test keeps a reference, valid for as
    // long as the mixer holds this output.
    Recorder& r = *rec;
    mixer.set_output(std::move(rec));
    GameObject* ears = world.create_object("Ears");
    ears->transform().set_position(vec3(0, 0, -10));
    ears->add_component<AudioListener>();

    AudioSource* flat = source("Flat");
    flat->clip = clip_of("c", 1.0);
    flat->volume = 0.8f;
    flat->play();
    flat->play_one_shot(clip_of("o", 1.0), 0.5f);
    AudioSource* placed = source("Placed");
    placed->transform().set_position(vec3(0, 0, 10));  // 20 from the listener
    placed->clip = flat->clip;
    placed->spatial_blend = 1.f;
    placed->min_distance = 5.f;
    placed->loop = true;
    placed->pitch = 0.f;
    placed->play();
    AudioSource* muted = source("Muted");
    muted->clip = flat->clip;
    muted->mute = true;
    muted->play();
    world.step(kFrame);

    ASSERT_EQ(r.frames, 1);
    EXPECT_EQ(r.listener.position, vec3(0, 0, -10));
    ASSERT_EQ(r.voices.size(), 4u);
    EXPECT_FLOAT_EQ(r.voices[0].gain, 0.8f);
    EXPECT_FLOAT_EQ(r.voices[1].gain, 0.4f) << "a one-shot's volume scales the source's";
    EXPECT_FALSE(r.voices[0].spatial);
    // The position is already one frame on at the first submit, so voices are advanced before they
    // are fed.
    EXPECT_NEAR(r.voices[0].time, kFrame, 1e-6);
    // 5 / 20 = 0.25, with the source's volume at 1.
    EXPECT_FLOAT_EQ(r.voices[2].gain, 0.25f) << "min distance / distance";
    EXPECT_TRUE(r.voices[2].spatial);
    EXPECT_TRUE(r.voices[2].loop);
    EXPECT_EQ(r.voices[2].pitch, 0.f);
    EXPECT_EQ(r.voices[2].position, vec3(0, 0, 10));
    EXPECT_EQ(r.voices[3].gain, 0.f) << "a muted source plays silently";

    placed->spatial_blend = 0.5f;
    // The distance used is capped at 10, so the spatial gain is 5 / 10 = 0.5. Half way between
    // that and the flat gain of 1 is 0.75.
    placed->max_distance = 10.f;  // no quieter than at 10
    world.step(kFrame);
    EXPECT_FLOAT_EQ(r.voices[2].gain, 0.75f) << "half way between flat and 5 / 10";

    // Stopping `flat` drops two of the four voices and moves the placed one to index 0. A voice is
    // therefore known by its id and not by its index.
    std::uint64_t first = r.voices[0].id;
    flat->stop();
    world.step(kFrame);
    ASSERT_EQ(r.voices.size(), 2u) << "stopped voices leave the feed";
    EXPECT_NE(r.voices[0].id, first);
}

TEST(AudioMixerDevice, the_no_device_mode_opens_nothing_and_says_nothing) {
    // Made before the mixer so that lines logged by its constructor would be caught too.
    LogCapture log;
    AudioMixer mixer(AudioDevice::None);
    EXPECT_FALSE(mixer.has_output());
    EXPECT_TRUE(log.lines().empty());
}

namespace {

// Keeps the fields of "sound" events in the order they arrive and drops other kinds, so the counts
// below are counts of sounds started.
struct Sounds : EventSink {
    std::vector<nlohmann::json> started;
    void emit(std::string_view kind, nlohmann::json fields) override {
        if (kind == "sound") started.push_back(std::move(fields));
    }
};

}  // namespace

// The source made first is started last. That separates the two orders: gains are checked in
// creation order, events in the order of starting.
TEST_F(Audio, buses_scale_and_mute_their_voices_and_every_start_is_an_event) {
    auto rec = std::make_unique<Recorder>();
    Recorder& r = *rec;
    mixer.set_output(std::move(rec));
    Sounds sounds;
    world.set_event_sink(&sounds);

    AudioSource* fx = source("Fx");
    fx->volume = 0.5f;
    AudioSource* music = source("Music");
    music->bus = AudioBus::music;
    music->clip = clip_of("track", 2.0);
    music->loop = true;
    music->play();
    fx->play_one_shot(clip_of("shot", 1.0), 0.8f);

    struct Case {
        float sound_volume, music_volume;
        bool music_muted;
        float fx_gain, music_gain;
    };
    // The fx gain is source volume 0.5 times shot volume 0.8 times the bus: 0.4 with the bus at 1
    // and 0.2 with it at 0.5.
    const Case cases[] = {
        {1.f, 1.f, false, 0.4f, 1.f},
        {0.5f, 0.25f, false, 0.2f, 0.25f},
        {0.5f, 0.25f, true, 0.2f, 0.f},  // muted: still playing, silently
        {2.f, -1.f, false, 0.4f, 0.f},   // clamped to [0, 1]
    };
    for (const Case& c : cases) {
        set_bus_volume(AudioBus::sound, c.sound_volume);
        set_bus_volume(AudioBus::music, c.music_volume);
        set_bus_muted(AudioBus::music, c.music_muted);
        world.step(kFrame);
        ASSERT_EQ(r.voices.size(), 2u);
        EXPECT_FLOAT_EQ(r.voices[0].gain, c.fx_gain) << c.sound_volume;  // sources in creation order
        EXPECT_FLOAT_EQ(r.voices[1].gain, c.music_gain) << c.music_volume;
        EXPECT_EQ(r.voices[1].bus, AudioBus::music);
        EXPECT_TRUE(music->is_playing());
    }
    // Bus settings belong to no world, so they would carry over into later tests.
    reset_buses();
    EXPECT_EQ(bus_gain(AudioBus::music), 1.f);

    ASSERT_EQ(sounds.started.size(), 2u);
    EXPECT_EQ(sounds.started[0], (nlohmann::json{{"clip", "track"}, {"source", "Music"}, {"bus", "music"}, {"volume", 1.f}}));
    // The event carries the shot's own volume of 0.8, not the 0.4 that reaches the output.
    EXPECT_EQ(sounds.started[1], (nlohmann::json{{"clip", "shot"}, {"source", "Fx"}, {"bus", "sound"}, {"volume", 0.8f}}));
    fx->play_one_shot(ClipRef());  // nothing started, nothing recorded
    EXPECT_EQ(sounds.started.size(), 2u);
    // `sounds` is a local while the world belongs to the fixture and outlives it, so the world
    // must let go of the pointer here.
    world.set_event_sink(nullptr);
}
