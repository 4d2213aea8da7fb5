#pragma once
// The house interstitial's countdown: a radial fill and whole seconds, in real
// time, so pausing the game does not stop it; it hides itself at zero.
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class timer_counter : public engine::Component {
public:
    float total_time = 5.f;
    float max_time = 5.f;
    float end_time = 0.f;
    float init_time = 0.f;
    engine::Ref<engine::Image> filling_image;
    engine::Ref<engine::Text> counter_text;

    void on_enable() override;
    void update() override;
    void on_disable() override;
    void on_destroy() override;
};

}  // namespace game
