#pragma once
// Calls bound in the scene for a panel that comes and goes: `on_hide` when the
// panel leaves the screen (switched off itself or with a parent, not when the scene
// is torn down), and `while_shown` when something relays to it ("relay") while it is
// on screen. A control elsewhere can then finish a step only while its panel is up.
#include <vector>

#include "engine/core/binding.h"
#include "engine/core/object.h"

namespace engine {

class PanelBindings : public Component {
public:
    std::vector<Binding> on_hide;
    std::vector<Binding> while_shown;

    void on_disable() override;
    // Calls `while_shown` when the panel is on screen; does nothing otherwise.
    void relay();
};

}  // namespace engine
