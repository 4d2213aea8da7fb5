/*
 * Drives a uniform scale along a curve, paced either by a sound's length or by the inherited plain
 * step. began() picks the pacing when the effect begins, and play_step() reads that choice each
 * time. The default at_sound_mark() ends the sound pacing, so the rest of the growth runs through
 * curve_step.
 */
#include "game/audio_ui/popup_scaling.h"

#include "engine/core/world.h"
#include "game/session/game_manager1.h"

namespace game {

void popup_scaling::reset() { transform().set_local_scale(engine::vec3(initial_scale_factor)); }

void popup_scaling::move_toward(float f) {
    transform().set_local_scale(toward(transform().local_scale(), engine::vec3(final_scale_factor), f));
}

bool popup_scaling::start_sound_allowed() const { return GameManager1::sound_volume > 0.f; }

void popup_scaling::play_hit() {
    engine::AudioSource* s = sound_player ? sound_player.get() : get_component<engine::AudioSource>();
    if (s && hit_sound) s->play_one_shot(hit_sound, 1.f);
}

void popup_scaling::began() {
    paced_ = false;
    if (!is_sound_depended || !start_sound_allowed() || !hit_sound) return;
    play_hit();
    sound_time = hit_sound.length();
    // A zero length leaves the step unpaced, which also keeps play_step() from dividing by zero.
    paced_ = sound_time > 0.f;
}

void popup_scaling::spawn_effect(const engine::vec3& at) {
    if (sound_end_effect) engine::world().instantiate(sound_end_effect, at, engine::quat(1.f, 0.f, 0.f, 0.f));
}

void popup_scaling::at_sound_mark() {
    play_hit();
    engine::vec3 p = transform().position();
    spawn_effect({p.x, p.y, instantiate_z_pos});
    // From here play_step() takes the plain branch, so this mark cannot be reached again.
    is_sound_depended = false;
}

void popup_scaling::play_step() {
    // Without a start sound there is no length to pace by: the plain step
    // finishes the effect, and no second sound comes.
    if (!is_sound_depended || !paced_) {
        curve_step::play_step();
        return;
    }
    move_toward(curve.evaluate(incrementStep));
    incrementStep += engine::time().delta_time / sound_time;
    // Counting from 0 with a 0.5 s sound and 0.1 s frames, the step grows by 0.2 a frame and first
    // passes the mark at 0.4.
    if (incrementStep >= 0.3f && !once) at_sound_mark();
}

VARNOK_REGISTER(popup_scaling) { describe_popup_scaling(reg); }

}  // namespace game
