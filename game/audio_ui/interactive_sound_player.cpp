/*
 * Turns gameplay messages into one-shot sounds on a single audio source. A request goes straight
 * to `immediate`, through the one-slot queue of `generic_player`, or through `alternating`, which
 * drops a repeated line; each route ends in `sound`, which also asks for the subtitle. Mute is
 * tested when a request arrives, before the queue or the remembered clips change, so a muted
 * request leaves nothing behind. The source is looked up in `start`, and without one nothing
 * sounds.
 */
#include "game/audio_ui/interactive_sound_player.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "game/session/game_manager1.h"
#include "game/shared/names.h"

namespace game {

void interactive_sound_player::awake() { game_object().set_tag("interactive_sound"); }

void interactive_sound_player::start() { audio_player = get_component<engine::AudioSource>(); }

bool interactive_sound_player::muted() const { return GameManager1::isSoundMute; }

// The result is a reference, so the empty case returns a static clip that outlives the call;
// `sound` then ignores it as unset.
const engine::ClipRef& interactive_sound_player::pick(const std::vector<engine::ClipRef>& clips) const {
    static const engine::ClipRef none;
    if (clips.empty()) {
        engine::log_error("interactive_sound_player on '" + name() + "': an empty clip array");
        return none;
    }
    return clips[static_cast<std::size_t>(engine::random::range(0, static_cast<int>(clips.size())))];
}

void interactive_sound_player::immediate(const engine::ClipRef& c, float volume) {
    if (!muted()) sound(c, volume);
}

// Makes no mute test itself, which `play_queued` relies on. A missing source or an unset clip
// gives neither sound nor subtitle.
void interactive_sound_player::sound(const engine::ClipRef& c, float volume) {
    if (!audio_player || !c) return;
    audio_player->play_one_shot(c, volume);
    if (subtitles) subtitles->send_message(msg::show_subtitle, c.name, false);
}

// Holds a line only when the source is busy, the slot is free and an earlier line is known. With
// the slot taken, a further line plays at once and becomes `current_clip`, while the held one
// keeps its place.
void interactive_sound_player::generic_player(const engine::ClipRef& c) {
    if (muted() || !audio_player) return;
    if (audio_player->is_playing() && !is_queued && current_clip) {
        is_queued = true;
        queued_clip = c;
        // The wait is the current line's whole length, counted from this request: if a 3 s line
        // has sounded for 1 s, the held line starts at about 4 s, roughly 1 s after the first
        // ends.
        start_routine(play_queued(current_clip.length()));
        return;
    }
    current_clip = c;
    immediate(c, generic_vol);
}

engine::Routine interactive_sound_player::play_queued(float wait) {
    co_await engine::wait_seconds(wait);
    // Frees the slot and makes the held line current, so the next request can queue behind it and
    // wait for its length.
    is_queued = false;
    current_clip = queued_clip;
    // The line was accepted when it was queued; a mute since then does not take it back.
    sound(queued_clip, generic_vol);
}

// Refuses the line that went through here last, so a second `play_attack` stays silent until
// `play_take_cover` has had its turn, and the other way round. A muted call returns first and does
// not use up the turn.
void interactive_sound_player::alternating(const engine::ClipRef& c) {
    if (muted() || !audio_player) return;
    // The source's own clip remembers which of the two lines played last.
    if (audio_player->clip == c) return;
    // Serves only as the memory of the last line; the sound itself goes out as a one-shot.
    audio_player->clip = c;
    immediate(c, engine::random::range(0.5f, 1.f));
}

void interactive_sound_player::play_mans_left(int no) {
    // The range tests come before the indexing, since a negative number cast to an unsigned index
    // would be huge. With 4 entries, 0 to 3 can play and 4 is logged, as is an unset entry.
    if (no < 0 || no >= static_cast<int>(mans_left.size()) || !mans_left[static_cast<std::size_t>(no)]) {
        engine::log("check mans left array! there is a problem");
        return;
    }
    immediate(mans_left[static_cast<std::size_t>(no)], generic_vol);
}

void interactive_sound_player::play_barrel_explode() { immediate(explode, 1.f); }
void interactive_sound_player::play_attack() { alternating(attack); }
void interactive_sound_player::play_take_cover() { alternating(take_cover); }
void interactive_sound_player::Rocket_Vocals() { immediate(pick(heli_rocketVocals), generic_vol); }
void interactive_sound_player::play_looser() { immediate(looser, 1.f); }
void interactive_sound_player::play_mission_accomplished() { immediate(pick(mission_accom), generic_vol); }
void interactive_sound_player::play_generic_mission_fail() { immediate(pick(generic_mission_fail), generic_vol); }
void interactive_sound_player::play_enemy_die() { immediate(pick(enemy_die), generic_vol); }
void interactive_sound_player::play_you_spotted() { immediate(pick(you_are_spotted), generic_vol); }
void interactive_sound_player::play_open_fire() { generic_player(open_fire); }
void interactive_sound_player::play_random_military_sound() { immediate(random_military_sound, 1.f); }
void interactive_sound_player::play_request_air_support() { immediate(request_air_support, 1.f); }

// Differs from `play_under_heavy_fire`: this plays the clip `under_heavy_fire` at once and at full
// volume, besides sending `you_not_forjob` through the queue, while that one queues
// `under_heavyFire`.
void interactive_sound_player::play_under_heavyfire() {
    generic_player(you_not_forjob);
    immediate(under_heavy_fire, 1.f);
}

void interactive_sound_player::play_spotted_sound() {
    generic_player(spotted_sound);
    immediate(spotted_sound, 1.f);
}

void interactive_sound_player::Play_shootSound() { immediate(shoot_Sound, 1.f); }
// The random pick is made at the request, so a wave line that has to wait is already chosen.
void interactive_sound_player::play_wave_sound() { generic_player(pick(wave_sounds)); }
void interactive_sound_player::play_youare_notforjob() { generic_player(you_not_forjob); }
void interactive_sound_player::play_youare_notgood() { generic_player(you_are_notgood); }
void interactive_sound_player::play_dont_waste_bulet() { immediate(pick(dont_waste_bullet), generic_vol); }

// Gives way to whatever the source is playing: the line is dropped, not queued.
void interactive_sound_player::play_golden_shot() {
    if (!audio_player || audio_player->is_playing()) return;
    immediate(pick(golden_bullet), generic_vol);
}

void interactive_sound_player::play_head_shot() { generic_player(head_shot); }
void interactive_sound_player::play_under_heavy_fire() { generic_player(under_heavyFire); }
void interactive_sound_player::play_kill_em_all() { immediate(pick(kill_them_all), generic_vol); }

// Draws from the same clips as `play_kill_em_all` but records the pick as `current_clip`, so a
// following `generic_player` line can wait for its length.
void interactive_sound_player::play_kill_them_all() {
    if (muted() || !audio_player) return;
    current_clip = pick(kill_them_all);
    immediate(current_clip, generic_vol);
}

void interactive_sound_player::play_shoot_for_head() { generic_player(shoot_for_head); }
void interactive_sound_player::play_try_again() { generic_player(try_again); }
void interactive_sound_player::try_some_othertime() { generic_player(try_some_time); }

VARNOK_REGISTER(interactive_sound_player) {
    using C = interactive_sound_player;
    reg.field("take_cover", &C::take_cover)
        .field("attack", &C::attack)
        .field("explode", &C::explode)
        .field("heli_rocketVocals", &C::heli_rocketVocals)
        .field("mans_left", &C::mans_left)
        .field("dont_waste_bullet", &C::dont_waste_bullet)
        .field("golden_bullet", &C::golden_bullet)
        .field("head_shot", &C::head_shot)
        .field("under_heavyFire", &C::under_heavyFire)
        .field("kill_them_all", &C::kill_them_all)
        .field("looser", &C::looser)
        .field("mission_accom", &C::mission_accom)
        .field("enemy_die", &C::enemy_die)
        .field("open_fire", &C::open_fire)
        .field("random_military_sound", &C::random_military_sound)
        .field("request_air_support", &C::request_air_support)
        .field("shoot_for_head", &C::shoot_for_head)
        .field("try_again", &C::try_again)
        .field("try_some_time", &C::try_some_time)
        .field("under_heavy_fire", &C::under_heavy_fire)
        .field("you_are_notgood", &C::you_are_notgood)
        .field("you_not_forjob", &C::you_not_forjob)
        .field("you_are_spotted", &C::you_are_spotted)
        .field("generic_mission_fail", &C::generic_mission_fail)
        .field("spotted_sound", &C::spotted_sound)
        .field("wave_sounds", &C::wave_sounds)
        .field("shoot_Sound", &C::shoot_Sound)
        .field("generic_vol", &C::generic_vol)
        .field("subtitles", &C::subtitles)
        .handler("play_mans_left", &C::play_mans_left)
        .handler("play_barrel_explode", &C::play_barrel_explode)
        .handler("play_attack", &C::play_attack)
        .handler("play_take_cover", &C::play_take_cover)
        .handler("Rocket_Vocals", &C::Rocket_Vocals)
        .handler("play_looser", &C::play_looser)
        .handler("play_mission_accomplished", &C::play_mission_accomplished)
        .handler("play_generic_mission_fail", &C::play_generic_mission_fail)
        .handler("play_enemy_die", &C::play_enemy_die)
        .handler("play_you_spotted", &C::play_you_spotted)
        .handler("play_open_fire", &C::play_open_fire)
        .handler("play_random_military_sound", &C::play_random_military_sound)
        .handler("play_request_air_support", &C::play_request_air_support)
        .handler("play_under_heavyfire", &C::play_under_heavyfire)
        .handler("play_spotted_sound", &C::play_spotted_sound)
        .handler("Play_shootSound", &C::Play_shootSound)
        .handler("play_wave_sound", &C::play_wave_sound)
        .handler("play_youare_notforjob", &C::play_youare_notforjob)
        .handler("play_youare_notgood", &C::play_youare_notgood)
        .handler("play_dont_waste_bulet", &C::play_dont_waste_bulet)
        .handler("play_golden_shot", &C::play_golden_shot)
        .handler("play_head_shot", &C::play_head_shot)
        .handler("play_under_heavy_fire", &C::play_under_heavy_fire)
        .handler("play_kill_em_all", &C::play_kill_em_all)
        .handler("play_kill_them_all", &C::play_kill_them_all)
        .handler("play_shoot_for_head", &C::play_shoot_for_head)
        .handler("play_try_again", &C::play_try_again)
        .handler("try_some_othertime", &C::try_some_othertime);
}

}  // namespace game
