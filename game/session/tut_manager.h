#pragma once
// On the first levels, a hint marker flies from the camera to every soldier
// on the field when play starts.
#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace game {

class tut_manager : public engine::Component {
public:
    engine::Ref<engine::GameObject> main_camera_obj;
    engine::TemplateRef enemy_hint_obj;
    bool should_show_help = true;

    void custom_start();
    void stop_help();
};

}  // namespace game
