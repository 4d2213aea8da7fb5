#pragma once
// The gameplay scene's voice-and-cue player, found by the tag
// "interactive_sound": radio lines and short effects on one audio source,
// some at once, some picked at random, some through a one-slot queue so a
// line does not start on top of the one before it.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace game {

class interactive_sound_player : public engine::Component {
public:
    engine::Ref<engine::AudioSource> audio_player;
    engine::ClipRef take_cover;
    engine::ClipRef attack;
    engine::ClipRef explode;
    std::vector<engine::ClipRef> heli_rocketVocals;
    std::vector<engine::ClipRef> mans_left;
    std::vector<engine::ClipRef> dont_waste_bullet;
    std::vector<engine::ClipRef> golden_bullet;
    engine::ClipRef head_shot;
    engine::ClipRef under_heavyFire;
    std::vector<engine::ClipRef> kill_them_all;
    engine::ClipRef looser;
    std::vector<engine::ClipRef> mission_accom;
    std::vector<engine::ClipRef> enemy_die;
    engine::ClipRef open_fire;
    engine::ClipRef random_military_sound;
    engine::ClipRef request_air_support;
    engine::ClipRef shoot_for_head;
    engine::ClipRef try_again;
    engine::ClipRef try_some_time;
    engine::ClipRef under_heavy_fire;
    engine::ClipRef you_are_notgood;
    engine::ClipRef you_not_forjob;
    std::vector<engine::ClipRef> you_are_spotted;
    std::vector<engine::ClipRef> generic_mission_fail;
    engine::ClipRef spotted_sound;
    std::vector<engine::ClipRef> wave_sounds;
    engine::ClipRef shoot_Sound;
    float generic_vol = 0.3f;
    bool is_queued = false;
    engine::ClipRef queued_clip;
    engine::ClipRef current_clip;
    // Where each line's subtitle is asked for ("show_subtitle" with the clip's
    // name); none: no subtitles.
    engine::Ref<engine::GameObject> subtitles;

    void awake() override;
    void start() override;

    void play_mans_left(int no);
    void play_barrel_explode();
    void play_attack();
    void play_take_cover();
    void Rocket_Vocals();
    void play_looser();
    void play_mission_accomplished();
    void play_generic_mission_fail();
    void play_enemy_die();
    void play_you_spotted();
    void play_open_fire();
    void play_random_military_sound();
    void play_request_air_support();
    void play_under_heavyfire();
    void play_spotted_sound();
    void Play_shootSound();
    void play_wave_sound();
    void play_youare_notforjob();
    void play_youare_notgood();
    void play_dont_waste_bulet();
    void play_golden_shot();
    void play_head_shot();
    void play_under_heavy_fire();
    void play_kill_em_all();
    void play_kill_them_all();
    void play_shoot_for_head();
    void play_try_again();
    void try_some_othertime();

    // The one-slot queue: plays `c` at once, or holds it for the length of
    // the current line when one is sounding and the slot is free.
    void generic_player(const engine::ClipRef& c);
    engine::Routine play_queued(float wait);

private:
    bool muted() const;
    // Plays `c` once on the source at `volume` (the immediate way), unless muted.
    void immediate(const engine::ClipRef& c, float volume);
    // Plays `c` once and asks for its subtitle, muted or not.
    void sound(const engine::ClipRef& c, float volume);
    void alternating(const engine::ClipRef& c);
    const engine::ClipRef& pick(const std::vector<engine::ClipRef>& clips) const;
};

}  // namespace game
