#pragma once
// A 3D-text pop-up: plays its clip each time it is shown, then hides itself.
#include <cstdint>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Animation;
class TextMesh;
}  // namespace engine

namespace game {

class on_enable_anim : public engine::Component {
public:
    std::string anim_name = "fired_anim_1";
    engine::Ref<engine::Animation> anim;
    engine::Ref<engine::TextMesh> text_mesh;

    void awake() override;
    void on_enable() override;
    void set_text(int text);

private:
    void play_and_hide(const std::string& clip);
    std::uint64_t hide_routine_ = 0;
};

// Waits the clip's length in game time, then hides the pop-up's object.
engine::Routine hide_after_clip(engine::GameObject& popup, float seconds);

}  // namespace game
