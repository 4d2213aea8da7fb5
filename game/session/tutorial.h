#pragma once
// The guided first play of level 1: a chain of hint panels that the player's
// own actions advance. Its class-level flags are read across the game; its
// progress is saved as "tut" (1 first hint shown, 2 fired, 3 done, 9 done by the
// medic step).
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Camera;
}

namespace game {

class tutorial : public engine::Component {
public:
    // The tutorial is running: no wave soldiers, helicopter marker, hints.
    static bool is_tut_running;
    // Enemies hold their fire until the weapon-switch step is done.
    static bool tut_heli;

    engine::Ref<engine::GameObject> camera_move, zoom_btn_tut, zoom_slider_tut, aim_to_soldier, shoot_btn_tut,
        switch_Weapon_tut, shoot_Heli_Panel, airstrike_tut, medic_tut, destroy_tank;
    engine::Ref<engine::Camera> main_camera;
    // The object carrying the look component ("MouseLook").
    engine::Ref<engine::GameObject> mouse_look_script;
    bool _once = false;
    bool testing = false;

    void start() override;
    void update() override;

    void camera_move_tut();
    void off_Move_Tut();
    void camera_move_tut_complete();
    void zoom_slider_tut_complete();
    void off_mouse_look_script();
    void aim_tut_complete();
    void shoot_btn_complte();
    void switch_Weapo_TUT();
    void switch_Weapon_Cmplt();
    void cmplt_Tut();
    void airstirke_tut();
    void airstrike_tut_complete();
    void medic_tut_();
    void medic_btn_complte();
    void make_mouse_look_true();

private:
    engine::Routine end_tut();
    void set_look_enabled(bool enabled);
};

}  // namespace game
