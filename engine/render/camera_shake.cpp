#include "engine/render/camera_shake.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Its own sequence, so a shake leaves the game's shared random draws as they were
// and a seeded run repeats whether or not a shake played.
float jitter(unsigned& phase) {
    phase = phase * 1664525u + 1013904223u;
    return static_cast<float>(phase >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
}
}  // namespace

void CameraShake::shake() {
    current_ = std::max(strength, 0.f);
    if (!enabled()) set_enabled(true);
}

void CameraShake::shake_with(float s) {
    const bool was = enabled();
    if (!was) set_enabled(true);
    current_ = was ? std::max(current_, s) : std::max(s, 0.f);
}

void CameraShake::on_enable() { current_ = std::max(strength, 0.f); }

void CameraShake::on_disable() {
    take_off_offset();
    current_ = 0.f;
}

void CameraShake::take_off_offset() {
    // A camera placed or turned anew since the last offset keeps the new pose.
    if (offset_ != vec3{0.f} && transform().local_position() == left_at_)
        transform().set_local_position(left_at_ - offset_);
    if (turn_ != identity_rotation() && transform().local_rotation() == left_turned_)
        transform().set_local_rotation(left_turned_ * glm::conjugate(turn_));
    offset_ = vec3{0.f};
    turn_ = identity_rotation();
}

void CameraShake::late_update() {
    take_off_offset();
    if (current_ <= 0.f) {
        set_enabled(false);
        return;
    }
    offset_ = vec3{jitter(phase_), jitter(phase_), jitter(phase_)} * current_;
    left_at_ = transform().local_position() + offset_;
    transform().set_local_position(left_at_);
    if (angle > 0.f && strength > 0.f) {
        const float most = angle * current_ / strength;
        turn_ = euler(jitter(phase_) * most, jitter(phase_) * most, 0.f);
        transform().set_local_rotation(transform().local_rotation() * turn_);
        left_turned_ = transform().local_rotation();
    }
    current_ = std::max(current_ - std::max(decay, 0.f) * time().delta_time, 0.f);
}

VARNOK_REGISTER(CameraShake) {
    reg.field("strength", &CameraShake::strength)
        .field("decay", &CameraShake::decay)
        .field("angle", &CameraShake::angle)
        .handler("shake", &CameraShake::shake);
}

}  // namespace engine
