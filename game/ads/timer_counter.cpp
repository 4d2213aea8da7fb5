/*
 * Runs a countdown by comparing a fixed end time with the real-time clock on each update.
 * total_time serves both as the configured duration and as the time left, so on_enable saves the
 * duration in max_time and each way out of the countdown puts it back.
 */
#include "game/ads/timer_counter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/shared/local_number.h"

namespace game {

namespace {
float real_now() { return static_cast<float>(engine::time().realtime_since_startup); }
}  // namespace

void timer_counter::on_enable() {
    max_time = total_time;
    init_time = real_now();
    end_time = init_time + total_time;
    filling_image = get_component<engine::Image>();
    if (!get_component<engine::Button>()) game_object().add_component<engine::Button>();
}

void timer_counter::update() {
    if (total_time <= 0.f) {
        game_object().set_active(false);
        total_time = max_time;
        return;
    }
    total_time = end_time - real_now();
    if (auto* fill = filling_image.get()) fill->fill_amount = std::clamp(total_time / max_time, 0.f, 1.f);
    // Only the seconds within a minute are shown: 65 seconds left reads 5.
    if (auto* t = counter_text.get()) {
        // Whole seconds, rounded; the last frame past zero reads 0, not -0.
        long shown = std::lround(std::fmod(total_time, 60.f));
        t->text = local::number(std::max(shown, 0L));
    }
}

// Without this, a countdown disabled with 2 of its 5 seconds left would start from 2 when next
// enabled.
void timer_counter::on_disable() { total_time = max_time; }

void timer_counter::on_destroy() { total_time = max_time; }

VARNOK_REGISTER(timer_counter) {
    reg.field("total_time", &timer_counter::total_time).field("counter_text", &timer_counter::counter_text);
}

}  // namespace game
