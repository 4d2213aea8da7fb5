/*
 * Slides the privacy-policy button by setting two animator bools, with alter remembering which way
 * the next press goes.
 */
#include "game/ads/i_button_listner_script.h"

#include "engine/anim/animator.h"

namespace game {

void i_button_listner_script::i_button_listner() {
    auto* button = privacy_policy_button.get();
    auto* animator = button ? button->get_component<engine::Animator>() : nullptr;
    // The old bool is cleared before the new one is set, so this handler does not leave both true.
    // From the default false, the first press sets move_back and the second move_out; alter flips
    // even with no animator.
    if (alter) {
        if (animator) {
            animator->set_bool("move_back", false);
            animator->set_bool("move_out", true);
        }
        alter = false;
    } else {
        alter = true;
        if (animator) {
            animator->set_bool("move_out", false);
            animator->set_bool("move_back", true);
        }
    }
}

VARNOK_REGISTER(i_button_listner_script) {
    reg.field("privacy_policy_button", &i_button_listner_script::privacy_policy_button)
        .field("alter", &i_button_listner_script::alter)
        .handler("i_button_listner", &i_button_listner_script::i_button_listner);
}

}  // namespace game
