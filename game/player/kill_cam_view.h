#pragma once
// What the kill-cam shows, on its camera: while it runs (from the golden
// bullet's launch until the camera is back at the player) the HUD, the scope
// and the subtitles (the canvases tagged "kill_cam_hidden") give way to letterbox
// bars, the camera turns to frame the target over the last part of the
// flight, and a head shot's "HEAD SHOT" shows at the impact, not at the shot.
#include <vector>

#include "engine/core/object.h"

namespace game {

class kill_cam_view : public engine::Component {
public:
    float frame_from = 0.7f;                         // flight progress where the camera starts turning to the target
    engine::Ref<engine::GameObject> head_shot_text;  // shown at the impact of a head shot

    void awake() override;
    void late_update() override;
    void on_destroy() override;
    // The gun's word that this kill-cam carries a head shot.
    void head_shot_at_impact() { head_shot_ = true; }
    // The kill: the round has arrived (sent by the golden bullet, as to goBack_to_player).
    void start_backing(engine::Ref<engine::GameObject> bullet);

private:
    std::vector<engine::Ref<engine::Component>> hidden_;  // the canvases switched off
    bool head_shot_ = false;
    bool arrived_ = false;
    engine::vec3 target_{0.f};  // the point the round strikes
    bool has_target_ = false;
};

}  // namespace game
