/*
 * Registers both methods as handlers, so buttons can call them by name.
 */
#include "game/menus/panel_toggle.h"

namespace game {

VARNOK_REGISTER(panel_toggle) {
    reg.handler("open_panel", &panel_toggle::open_panel).handler("close_panel", &panel_toggle::close_panel);
}

}  // namespace game
