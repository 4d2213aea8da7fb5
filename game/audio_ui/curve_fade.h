#pragma once
// The fades of the curve-step family: a widget's authored colour with its
// alpha moved from a start to a target value.
#include "game/audio_ui/curve_step.h"

namespace game {

template <class Widget>
class curve_fade : public curve_step {
public:
    engine::vec4 initial_color{0.f};
    engine::vec4 target_color{0.f};
    engine::Ref<Widget> this_image;

    void awake() override {
        this_image = get_component<Widget>();
        if (this_image) authored_ = this_image->color;
    }

protected:
    // Start and target alpha of the effect now beginning.
    virtual engine::vec2 alphas() = 0;
    void reset() override {
        engine::vec2 a = alphas();
        initial_color = engine::vec4(engine::vec3(authored_), a.x);
        target_color = engine::vec4(engine::vec3(authored_), a.y);
        if (this_image) this_image->color = initial_color;
    }
    void move_toward(float f) override {
        if (this_image) this_image->color = toward(this_image->color, target_color, f);
    }

private:
    engine::vec4 authored_{1.f};
};

}  // namespace game
