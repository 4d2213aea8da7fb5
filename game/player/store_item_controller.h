#pragma once
// Spends the saved air strikes and medic kits from the HUD's buttons and keeps
// the HUD's item counts current.
#include "engine/core/field_traits.h"
#include "engine/core/object.h"

namespace game {

class InGameGUI;

class store_item_controller : public engine::Component {
public:
    int air_strike_count = 0;
    int medic_pack_count = 0;
    int shield_count = 0;
    engine::Ref<engine::GameObject> player;
    engine::Ref<InGameGUI> gui_script;
    engine::TemplateRef jet;

    void awake() override;
    void start() override;

    void bombard_enemies();
    void use_medic_kit();
    // Re-reads the saved counts and hands them to the HUD.
    void calculate_variable_values();
    void set_gui_values();
};

}  // namespace game
