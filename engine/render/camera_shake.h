#pragma once
// A shake of the camera it sits on: enabling it starts a shake of `strength`
// units, which loses `decay` units per second of game time; at zero the camera
// is back where it was and the effect switches itself off. `angle` turns the view
// as well, by up to that many degrees at full strength: a shift of the camera
// alone hardly moves a view of things a hundred metres off.
#include "engine/core/object.h"

namespace engine {

class CameraShake : public Component {
public:
    float strength = 0.2f;  // largest offset at the start, in units
    float decay = 0.5f;     // offset lost per second of game time
    float angle = 0.f;      // largest turn of the view at full strength, in degrees

    // Starts the shake again at full strength (enabling an enabled shake does nothing).
    void shake();
    // A shake of `strength` units (a blast's, by its distance); a stronger one under way holds.
    void shake_with(float strength);
    // Current largest offset; 0 once the shake is over.
    float current() const { return current_; }

    void on_enable() override;
    void on_disable() override;
    void late_update() override;

private:
    // The offset is added to the camera's local position and taken off again before
    // the next one, so whatever else places the camera keeps its own place.
    void take_off_offset();

    float current_ = 0.f;
    vec3 offset_{0.f};
    vec3 left_at_{0.f};  // the local position the last offset left
    quat turn_ = identity_rotation();
    quat left_turned_ = identity_rotation();  // the local rotation the last turn left
    unsigned phase_ = 0;
};

}  // namespace engine
