// The voice-cue player's ways of playing, the menu sounds, music and volumes.
#include "engine/core/world.h"
#include "game/audio_ui/AudioPause1.h"
#include "game/audio_ui/PlayFX.h"
#include "game/audio_ui/ingame_music.h"
#include "game/audio_ui/interactive_sound_player.h"
#include "game/audio_ui/play_fx.h"
#include "game/session/game_manager1.h"
#include "game/shared/profile_keys.h"
#include "tests/audio_ui/audio_ui_support.h"

using game::GameManager1;
using game::interactive_sound_player;
using game_test::clip_of;

namespace {

// One voice object with a clip of known length for each cue, so that the tests can reason in
// seconds. The pointers are borrowed from the world and not deleted here.
class VoiceCues : public game_test::SoundWorld {
protected:
    void SetUp() override {
        voice_object = world.create_object("Voice");
        source = voice_object->add_component<engine::AudioSource>();
        voice = voice_object->add_component<interactive_sound_player>();
        voice->kill_them_all = {clip_of("kill_them_all", 2.0)};
        voice->head_shot = clip_of("head_shot", 1.0);
        voice->wave_sounds = {clip_of("wave", 1.0)};
        voice->dont_waste_bullet = {clip_of("dont_waste", 1.5)};
        voice->golden_bullet = {clip_of("golden", 1.0)};
        voice->take_cover = clip_of("take_cover", 0.5);
        voice->attack = clip_of("attack", 0.5);
        // Two clips, so a test can't know which one is picked and has to match the shared prefix.
        voice->you_are_spotted = {clip_of("spotted_a", 0.5), clip_of("spotted_b", 0.5)};
        voice->enemy_die = {clip_of("die_a", 0.5)};
        voice->explode = clip_of("explode", 0.5);
        // The list is indexed by the number of men left. The empty middle entry is deliberate
        // input for the bad-entry test.
        voice->mans_left = {clip_of("none_left", 0.5), engine::ClipRef(), clip_of("two_left", 0.5)};
        step();  // start: the source is taken
    }
    // The mute flag is static and would silence the cues of the next test.
    void TearDown() override { GameManager1::isSoundMute = false; }
    void cue(std::string_view name, const engine::Value& v = {}) { voice_object->send_message(name, v); }
    // Game time at which `clip` started (-1 when it did not).
    double started_at(std::string_view clip) const {
        // Returns the first start in the log, so a clip that sounds twice reports its earlier
        // time.
        for (auto& e : log.of_kind("sound"))
            if (e.fields.value("clip", "") == clip) return e.time;
        return -1;
    }

    engine::GameObject* voice_object = nullptr;
    engine::AudioSource* source = nullptr;
    interactive_sound_player* voice = nullptr;
};

}  // namespace

TEST_F(VoiceCues, the_player_tags_its_object_for_the_fight_to_find) {
    EXPECT_EQ(world.find_with_tag("interactive_sound"), voice_object);
    // The player must hold the source found on its own object, which it takes during the frame run
    // in SetUp.
    EXPECT_EQ(voice->audio_player.get(), source);
}

TEST_F(VoiceCues, a_second_queued_line_plays_at_once_while_the_first_waits_for_the_current_one) {
    cue("play_kill_them_all");
    EXPECT_EQ(voice->current_clip, voice->kill_them_all[0]);
    // Six frames (0.1 s) into the kill line, so that a wait for its remaining 1.9 s can be told
    // from a wait for its full 2 s.
    step(6);
    double t0 = world.time().time;
    cue("play_head_shot");  // the kill line (2 s) sounds: head shot takes the slot
    EXPECT_TRUE(voice->is_queued);
    cue("play_wave_sound");  // the slot is taken: plays over it, at once
    EXPECT_EQ(sounds(), (std::vector<std::string>{"kill_them_all", "wave"}));
    // The wave line becomes the current clip while head shot is still waiting. Head shot
    // nevertheless keeps the 2 s measured when it was queued, and is not rescheduled by the 1 s
    // wave.
    EXPECT_EQ(voice->current_clip.name, "wave");
    ASSERT_TRUE(step_until([&] { return sounds().size() == 3; }, 300));
    EXPECT_EQ(sounds().back(), "head_shot");
    // The wait is the current line's full length, counted from the queueing.
    EXPECT_NEAR(started_at("head_shot") - t0, 2.0, 2.0 / 60);
    EXPECT_FALSE(voice->is_queued);
    EXPECT_EQ(voice->current_clip.name, "head_shot");
}

TEST_F(VoiceCues, a_queued_line_plays_at_once_when_nothing_sounds_or_no_line_went_through_the_queue) {
    cue("play_head_shot");  // silence
    EXPECT_EQ(sounds(), (std::vector<std::string>{"head_shot"}));
    EXPECT_EQ(voice->current_clip.name, "head_shot");

    // No frame has passed since head shot began, so the source is still sounding. With no current
    // clip there is no length to wait for, and the wave line goes out at once instead of being
    // queued.
    voice->current_clip = {};  // as at level start, before any queued line
    // This line leaves the current clip empty, which is what lets the next cue through.
    cue("play_dont_waste_bulet");  // an immediate line sounds now
    cue("play_wave_sound");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"head_shot", "dont_waste", "wave"}));
    EXPECT_FALSE(voice->is_queued);
}

TEST_F(VoiceCues, the_queue_waits_in_game_time_and_still_plays_after_a_mute) {
    cue("play_kill_them_all");
    cue("play_head_shot");
    world.set_time_scale(0.f);
    // Two hundred frames are over three seconds, longer than the 2 s wait, so a wait in real time
    // would have ended here.
    step(200);  // paused: the wait does not run, though the kill line ends
    EXPECT_EQ(sounds().size(), 1u);
    world.set_time_scale(1.f);
    // Muted after the cue was accepted: the flag is consulted when a cue arrives, not when a
    // waiting line comes due.
    GameManager1::isSoundMute = true;
    ASSERT_TRUE(step_until([&] { return sounds().size() == 2; }, 200));
    EXPECT_EQ(sounds().back(), "head_shot");
}

TEST_F(VoiceCues, attack_and_take_cover_alternate_and_never_repeat) {
    // Each cue is followed by forty frames, about 0.67 s, so the half-second clip has ended before
    // the next one. The repeated cues are therefore dropped because the same line came last, not
    // because the source is busy.
    for (const char* c : {"play_take_cover", "play_take_cover", "play_attack", "play_attack", "play_take_cover"}) {
        cue(c);
        step(40);
    }
    EXPECT_EQ(sounds(), (std::vector<std::string>{"take_cover", "attack", "take_cover"}));
    for (auto& e : log.of_kind("sound")) {
        float v = e.fields.value("volume", 0.f);
        EXPECT_GE(v, 0.5f);
        EXPECT_LE(v, 1.f);
    }
}

TEST_F(VoiceCues, the_golden_shot_line_needs_a_silent_source) {
    cue("play_dont_waste_bulet");
    // Sent while the 1.5 s line still sounds, so it must add nothing to the log.
    cue("play_golden_shot");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"dont_waste"}));
    ASSERT_TRUE(step_until([&] { return !source->is_playing(); }, 200));
    cue("play_golden_shot");
    EXPECT_EQ(sounds().back(), "golden");
}

TEST_F(VoiceCues, a_soldier_death_plays_two_lines_at_once_at_the_voice_volume) {
    // Both cues come in the same frame, so the second has to sound over the first on the same
    // source, giving two voices.
    cue("play_you_spotted");
    cue("play_enemy_die");
    auto s = log.of_kind("sound");
    ASSERT_EQ(s.size(), 2u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that accepts either spotted clip.
    EXPECT_EQ(s[0].fields.value("clip", "").rfind("spotted_", 0), 0u);
    EXPECT_EQ(s[1].fields.value("clip", ""), "die_a");
    EXPECT_FLOAT_EQ(s[1].fields.value("volume", 0.f), 0.3f);
    EXPECT_EQ(source->voice_count(), 2);
}

TEST_F(VoiceCues, men_left_plays_its_entry_and_reports_a_bad_one) {
    cue("play_mans_left", 2);
    EXPECT_EQ(sounds(), (std::vector<std::string>{"two_left"}));
    // One value below the list, one pointing at the empty entry and one just past its three
    // entries. Each must be reported and none may sound.
    for (int bad : {-1, 1, 3}) {
        // Emptied each round, or the report from an earlier value would satisfy this one.
        lines.clear();
        cue("play_mans_left", bad);
        EXPECT_TRUE(lines.contains("check mans left array! there is a problem")) << bad;
    }
    EXPECT_EQ(sounds().size(), 1u);
}

TEST_F(VoiceCues, muted_sound_silences_every_cue_and_queues_nothing) {
    GameManager1::isSoundMute = true;
    for (const char* c : {"play_kill_them_all", "play_head_shot", "play_wave_sound", "play_take_cover", "play_attack",
                          "play_golden_shot", "play_barrel_explode", "play_enemy_die", "play_you_spotted"})
        cue(c);
    // Over three seconds, long enough for a wrongly queued line to come out. The current clip must
    // stay empty too, or a later cue would wait for a line that was not heard.
    step(200);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(voice->is_queued);
    EXPECT_FALSE(voice->current_clip);
}

namespace {

// The camera carries both PlayFX and play_fx, whose names differ only in case and underscore.
// Messages reach the object as a whole, so the tests can see whether one message sets off both.
class MenuSounds : public game_test::SoundWorld {
protected:
    void SetUp() override {
        GameManager1::isSoundMute = false;
        camera = world.create_object("Main Camera");
        camera->add_component<engine::AudioSource>();
        auto* fx = camera->add_component<game::PlayFX>();
        fx->click = clip_of("menu_click", 0.2);
        fx->gamestart = clip_of("game_start", 0.5);
        fx->player_killed = {clip_of("player_killed", 0.5)};
        camera->add_component<game::play_fx>()->click_sound = clip_of("hud_click", 0.2);
    }
    void TearDown() override { GameManager1::isSoundMute = false; }
    engine::GameObject* camera = nullptr;
};

}  // namespace

TEST_F(MenuSounds, the_hud_click_ignores_the_mute_and_the_menu_sounds_obey_it) {
    struct Case {
        bool muted;
        const char* message;
        std::vector<std::string> heard;
    };
    // The muted rows carry the difference: "Click" and "GameStart" fall silent, while
    // "play_click_sound" is heard either way.
    const Case cases[] = {
        {false, "Click", {"menu_click"}},  // PlayFX's alone: one click, not two
        {false, "GameStart", {"game_start"}},
        {false, "play_player_killed_sound", {"player_killed"}},
        {false, "play_click_sound", {"hud_click"}},
        {true, "Click", {}},
        {true, "GameStart", {}},
        {true, "play_click_sound", {"hud_click"}},
    };
    for (const Case& c : cases) {
        log.events.clear();
        GameManager1::isSoundMute = c.muted;
        camera->send_message(c.message);
        EXPECT_EQ(sounds(), c.heard) << c.message << (c.muted ? " muted" : "");
    }
    log.events.clear();
    GameManager1::isSoundMute = false;
    camera->send_message("Click");
    ASSERT_EQ(log.of_kind("sound").size(), 1u);
    EXPECT_FLOAT_EQ(log.of_kind("sound")[0].fields.value("volume", 0.f), 0.3f);
    camera->send_message("play_click_sound");
    // The log was not cleared between the two messages, so the HUD click is the second entry. It
    // plays at full volume where the menu click has 0.3.
    EXPECT_FLOAT_EQ(log.of_kind("sound")[1].fields.value("volume", 0.f), 1.f);
}

TEST_F(MenuSounds, change_music_restarts_the_chosen_track_from_its_beginning) {
    engine::GameObject* m = world.create_object("Music");
    auto* s = m->add_component<engine::AudioSource>();
    auto* music = m->add_component<game::ingame_music>();
    music->clip1 = clip_of("calm", 10.0);
    music->clip2 = clip_of("combat", 10.0);
    // Set before the first frame, because the source is expected to be playing right after it.
    s->clip = music->clip1;
    s->loop = true;
    step();
    EXPECT_TRUE(s->is_playing());
    step(60);
    m->send_message("change_music", 2);
    EXPECT_EQ(s->clip.name, "combat");
    step(60);
    EXPECT_NEAR(s->time(), 1.f, 0.05f);
    // Asking for the track already playing is not ignored: its time drops from about one second to
    // 0 within the call, with no frame in between.
    m->send_message("change_music", 2);  // already the combat track: from the start again
    EXPECT_EQ(s->time(), 0.f);
    step(30);
    m->send_message("change_music", 1);
    EXPECT_EQ(s->clip.name, "calm");
    EXPECT_EQ(s->time(), 0.f);
    // One voice after three changes means the old track is stopped and not left sounding
    // underneath.
    EXPECT_EQ(s->voice_count(), 1);
}

TEST_F(MenuSounds, saved_volumes_and_both_mutes_reach_the_buses_on_the_next_frame) {
    engine::GameObject* m = world.create_object("Music");
    auto* ms = m->add_component<engine::AudioSource>();
    // The flag puts this source on the music bus; the camera's component keeps its default and
    // looks after the sound bus.
    m->add_component<game::AudioPause1>()->isMusic = true;
    camera->add_component<game::AudioPause1>();
    step();
    EXPECT_EQ(ms->bus, engine::AudioBus::music);
    EXPECT_FLOAT_EQ(engine::bus_volume(engine::AudioBus::sound), 0.5f) << "a fresh profile plays at the first-run volume";

    // The two volumes differ, so values written to the wrong bus would show. Music is muted in the
    // same frame and still reports 0.7: muting is kept apart from the volume, which is therefore
    // intact on unmuting.
    game::profile::set(game::profile::sound_value, 0.2f);
    game::profile::set(game::profile::music_value, 0.7f);
    game::profile::set(game::profile::Music, game::profile::muted);
    step();
    EXPECT_FLOAT_EQ(engine::bus_volume(engine::AudioBus::sound), 0.2f);
    EXPECT_FLOAT_EQ(GameManager1::sound_volume, 0.2f);
    EXPECT_FLOAT_EQ(engine::bus_volume(engine::AudioBus::music), 0.7f);
    EXPECT_FLOAT_EQ(GameManager1::music_volume, 0.7f);
    EXPECT_TRUE(engine::bus_muted(engine::AudioBus::music));
    EXPECT_FALSE(engine::bus_muted(engine::AudioBus::sound));
    game::profile::set(game::profile::Music, game::profile::unmuted);
    // A saved change takes effect when the components next run, so a frame has to pass between
    // each setting and its check.
    step();
    EXPECT_FALSE(engine::bus_muted(engine::AudioBus::music));
    // "Sound" = "yes" mutes the effects' bus the same way, and only that one.
    game::profile::set(game::profile::Sound, game::profile::muted);
    step();
    EXPECT_TRUE(engine::bus_muted(engine::AudioBus::sound));
    EXPECT_FALSE(engine::bus_muted(engine::AudioBus::music));
    game::profile::set(game::profile::Sound, game::profile::unmuted);
    step();
    EXPECT_FALSE(engine::bus_muted(engine::AudioBus::sound));
}
