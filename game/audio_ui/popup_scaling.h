#pragma once
// A panel that pops in: its uniform scale runs from the initial to the final
// factor along the curve. Sound-driven, it plays a hit sound as it starts and
// paces the step by that sound's length, striking again with a spawned effect
// at 0.3 of the way.
#include "engine/audio/audio_source.h"
#include "game/audio_ui/curve_step.h"

namespace game {

class popup_scaling : public curve_step {
public:
    float initial_scale_factor = 0.f;
    float final_scale_factor = 1.f;
    bool is_sound_depended = false;
    engine::ClipRef hit_sound;
    engine::Ref<engine::AudioSource> sound_player;  // the object's own source when empty
    float sound_time = 0.f;
    engine::TemplateRef sound_end_effect;
    float instantiate_z_pos = -22.f;

protected:
    Rules rules() const override { return {.paused_by_curve = true, .freezes = true}; }
    void reset() override;
    void move_toward(float f) override;
    void began() override;
    void play_step() override;
    // May the start sound play?
    virtual bool start_sound_allowed() const;
    // The sound-driven step has reached 0.3.
    virtual void at_sound_mark();

    void play_hit();
    void spawn_effect(const engine::vec3& at);

private:
    bool paced_ = false;  // the start sound played, so its length paces the step
};

template <class T>
void describe_popup_scaling(engine::TypeBuilder<T>& reg) {
    describe_curve_step(reg);
    reg.field("initial_scale_factor", static_cast<float T::*>(&popup_scaling::initial_scale_factor))
        .field("final_scale_factor", static_cast<float T::*>(&popup_scaling::final_scale_factor))
        .field("is_sound_depended", static_cast<bool T::*>(&popup_scaling::is_sound_depended))
        .field("hit_sound", static_cast<engine::ClipRef T::*>(&popup_scaling::hit_sound))
        .field("sound_player", static_cast<engine::Ref<engine::AudioSource> T::*>(&popup_scaling::sound_player))
        .field("sound_time", static_cast<float T::*>(&popup_scaling::sound_time))
        .field("sound_end_effect", static_cast<engine::TemplateRef T::*>(&popup_scaling::sound_end_effect))
        .field("instantiate_z_pos", static_cast<float T::*>(&popup_scaling::instantiate_z_pos));
}

}  // namespace game
