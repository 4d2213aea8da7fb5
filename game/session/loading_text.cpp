/*
 * Runs two things side by side: update() animates the caption by counting frames, and
 * load_routine() drives the bar, the percentage and the release of the scene. They share `loaded`,
 * which the routine sets when the hold is over and which also freezes the caption. The object must
 * be active before a load is started, since on_enable() clears that flag.
 */
#include "game/session/loading_text.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shared/local_number.h"
#include "game/shared/names.h"

namespace game {

namespace {
constexpr int kFramesPerDot = 7;
constexpr float kHeldProgress = 0.9f;  // a held load stops here
constexpr int kHoldFrames = 15;
constexpr float kHeldFill = 0.98f;
constexpr const char* kTerm = "LOADING";
// Indexed by changer % 3, and changer is 1 at the first change, so the order seen is one dot, two,
// three.
constexpr const char* kDots[] = {" ...", " .", " .."};
}  // namespace

void loading_text::on_enable() {
    loaded = false;
    // From its first frame, in the player's digits (the caption is authored "0%").
    if (auto* t = percentage_loaded.get()) t->text = local::percent(0);
    for (auto& o : objs)
        if (auto* obj = o.get()) obj->set_active(false);
}

void loading_text::update() {
    // Calls 1 to 7 return here and the 8th goes on, so the caption changes on every 8th update.
    if (++looper <= kFramesPerDot) return;
    ++changer;
    looper = 0;
    if (loaded) return;
    if (auto* caption = loading_string.get()) {
        caption->text = kTerm;
        // The localisation package's term component, when there is one, puts the translation in.
        caption->game_object().send_message(msg::SetTerm, std::string(kTerm), false);
        // Appended after the term message, because a translation put in by it would replace dots
        // added earlier.
        caption->text += kDots[changer % 3];
    }
}

void loading_text::start_loading(std::string scene) { start_routine(load_routine(std::move(scene))); }

void loading_text::start_loading_loaded() { start_loading(engine::world().active_scene()); }

void loading_text::onlick_next_pressed() {
    if (loaded) next_pressed = true;
}

engine::Routine loading_text::load_routine(std::string scene) {
    co_await engine::next_frame();
    auto op = engine::world().load_scene_async(scene);
    op->allow_activation = false;
    while (!op->is_done() && !loaded) {
        // At p = 0.45 the text reads 50 %, as it is scaled to the held maximum, while the bar
        // takes the raw 0.45.
        float p = op->progress();
        float q = std::clamp(p / kHeldProgress, 0.f, 1.f);
        int percent = static_cast<int>(q * 100.f);
        if (auto* bar = loading_bar.get()) bar->fill_amount = p;
        // An exact comparison: the hold begins only when progress() returns this very float.
        if (p != kHeldProgress) {
            // Once held, 15 frames show 99 %; the next finds counter at 15, shows 100 % and allows
            // activation, which ends the loop.
            if (auto* t = percentage_loaded.get()) t->text = local::percent(percent);
        } else if (counter >= kHoldFrames) {
            loaded = true;
            if (auto* t = percentage_loaded.get()) t->text = local::percent(100);
            if (auto* bar = loading_bar.get()) bar->fill_amount = 1.f;
            op->allow_activation = true;
        } else {
            if (auto* bar = loading_bar.get()) bar->fill_amount = kHeldFill;
            ++counter;
            if (auto* t = percentage_loaded.get()) t->text = local::percent(99);
        }
        co_await engine::next_frame();
    }
}

VARNOK_REGISTER(loading_text) {
    reg.field("loading_string", &loading_text::loading_string)
        .field("objs", &loading_text::objs)
        .field("percentage_loaded", &loading_text::percentage_loaded)
        .field("loading_bar", &loading_text::loading_bar)
        .field("loading_bar_bg", &loading_text::loading_bar_bg)
        .handler("start_loading", &loading_text::start_loading)
        .handler("start_loading_loaded", &loading_text::start_loading_loaded)
        .handler("onlick_next_pressed", &loading_text::onlick_next_pressed);
}

}  // namespace game
