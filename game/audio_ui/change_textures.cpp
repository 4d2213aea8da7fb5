#include "game/audio_ui/change_textures.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/renderer.h"
#include "game/shared/names.h"

namespace game {

void change_textures::start() {
    if (not_random || textures.empty()) return;
    int no = engine::random::range(0, static_cast<int>(textures.size()));
    change_tex(no);
    // The enemy's damage component keeps the number, so a body keeps the look it died with.
    game_object().transform().root().send_message(msg::text_no, no, false);
}

void change_textures::change_tex(int no) {
    if (no < 0 || no >= static_cast<int>(textures.size())) {
        engine::log("change_textures on '" + name() + "': no texture " + std::to_string(no));
        return;
    }
    const std::string& look = textures[static_cast<std::size_t>(no)];
    if (auto* r = get_component<engine::Renderer>()) {
        r->texture = look;
        return;
    }
    // A model's renderers are on the node objects it placed below this one.
    for (auto* r : game_object().get_components_in_children<engine::Renderer>(true)) r->texture = look;
}

VARNOK_REGISTER(change_textures) {
    reg.field("not_random", &change_textures::not_random)
        .field("textures", &change_textures::textures)
        .handler("change_tex", &change_textures::change_tex);
}

}  // namespace game
