#pragma once
// A settings slider bound to one profile value: it shows the stored value when
// enabled and before its first frame, and stores each change, clamped. The
// three settings (look sensitivity, music, sound) differ only in their rule.
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {
class Slider;
}

namespace game {

struct slider_rule {
    std::string_view key;
    float missing_store;   // stored when the key is absent
    float show_factor;     // slider shows stored value x this
    float store_factor;    // a change stores slider x this, clamped
    float store_min, store_max;
    void (*apply)(float shown);  // what else follows the shown value
};

class settings_slider : public engine::Component {
public:
    engine::Ref<engine::Slider> sen_slider;

    void on_enable() override { set_up(); }
    void start() override { set_up(); }
    // Bound to the slider's change.
    void value_changed(float value);
    void set_up();

protected:
    virtual const slider_rule& rule() const = 0;
};

// The registration every settings slider shares (its slider and its change handler).
template <class T>
void describe_settings_slider(engine::TypeBuilder<T>& reg) {
    reg.field("sen_slider", static_cast<engine::Ref<engine::Slider> T::*>(&settings_slider::sen_slider))
        .handler("value_changed", static_cast<void (T::*)(float)>(&settings_slider::value_changed));
}

}  // namespace game
