#pragma once
// Turns the whole player by touch drags: first an opening swing to the level's
// starting heading, then drags within the level's heading and pitch limits, at
// a speed that follows the camera's field of view and the saved sensitivity.
#include "engine/core/field_traits.h"
#include "engine/core/object.h"
#include "game/shared/play_state.h"

namespace game {

class InGameGUI;

class MouseLook : public engine::Component {
public:
    enum RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    // Look-speed factor from the settings.
    static inline float& sensitivity = play::look_sensitivity;
    // The opening swing is over.
    static bool is_flag_ignore_limit;

    RotationAxes axes = MouseXAndY;
    float sensitivityX = 15.f, sensitivityY = 15.f;
    float minimumX = -360.f, maximumX = 360.f;
    float minimumY = -60.f, maximumY = 60.f;
    float x_min_limit = 0.f, x_max_limit = 0.f, y_min_limit = 0.f, y_max_limit = 0.f;
    float start_x_rot_value = 35.f;
    float rotationX = 0.f, rotationY = 0.f;
    float rotationXtemp = 0.f, rotationYtemp = 0.f;
    float noiseX = 0.1f, noiseY = 0.1f;
    float noisedeltaX = 0.f, noisedeltaY = 0.f;
    engine::Ref<InGameGUI> gui_script;

    void awake() override;
    void start() override;
    void fixed_update() override;

private:
    void opening_swing(float dt);
    void touch_look(float dt);
};

}  // namespace game

template <>
struct engine::EnumNames<game::MouseLook::RotationAxes> {
    static constexpr const char* const kNames[] = {"MouseXAndY", "MouseX", "MouseY"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 3;
};
