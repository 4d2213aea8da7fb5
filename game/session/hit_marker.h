#pragma once
// The hit marker over the crosshair: on every hit of the player's bullets a
// mark shows for a moment with its tick, one for a body hit, a larger one for a
// head shot and a ringed one for a kill (in the kill colour of the player's
// palette), and a kill pops the kill count. Sent by the player's bullets as
// "show_hit_marker" with the kind (0 body, 1 head, 2 kill).
#include "engine/audio/clip_library.h"
#include "engine/core/object.h"

namespace engine {
class Animation;
class AudioSource;
class Image;
}  // namespace engine

namespace game {

class hit_marker : public engine::Component {
public:
    enum Kind { body = 0, head = 1, kill = 2 };

    engine::Ref<engine::Image> marker;
    engine::Ref<engine::AudioSource> audio;
    engine::ClipRef body_sound, head_sound, kill_sound;
    engine::Ref<engine::Animation> kill_count_pop;  // its clip "kill_pop"
    float show_seconds = 0.35f;

    void start() override;
    void update() override;
    void show_hit_marker(int kind);

private:
    float left_ = 0.f;
};

}  // namespace game
