#pragma once
// A button or widget that hides itself while the release gate is closed, or
// once ads are removed, as its settings say.
#include "engine/core/object.h"

namespace game {

class can_enable : public engine::Component {
public:
    bool is_language_changer_button = false;
    bool can_show_without_date = false;
    bool is_remove_button = false;

    void start() override { apply(); }
    void on_enable() override { apply(); }
    // Re-applies the remove-ads rule alone.
    void disable_obj();

private:
    void apply();
};

}  // namespace game
