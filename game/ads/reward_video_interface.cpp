/*
 * Offers a rewarded video and pays out when it has been watched to the end. A press hands a
 * callback to the ads layer, which leads to CompleteMethod. In double-coins mode the in-game
 * interface is told to add the coins; otherwise this component picks the amount, shows it and adds
 * it to the profile.
 */
#include "game/ads/reward_video_interface.h"

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/platform/ads_mediation.h"
#include "engine/platform/application.h"
#include "game/shared/local_number.h"
#include "game/shared/names.h"
#include "game/shared/profile_keys.h"

namespace game {

// Only the phone builds know whether a video is loaded before asking.
void reward_video_interface::show_if_available() {
    if (engine::application().platform_kind() != engine::PlatformKind::Android) return;
    game_object().set_active(engine::ads().is_reward_video_available());
}

void reward_video_interface::double_coins_pressed() {
    if (is_double_coins) game_object().set_active(false);
    // The video may end after this object is gone. The reference then gives null and the callback
    // does nothing, where a plain pointer would dangle.
    engine::Ref<reward_video_interface> self(this);
    engine::ads().show_rewarded_video([self](bool completed, std::string network) {
        if (auto* b = self.get()) b->CompleteMethod(completed, std::move(network));
    });
}

void reward_video_interface::CompleteMethod(bool completed, std::string) {
    if (!completed) return;
    if (is_double_coins) {
        if (auto* gui = engine::find_with_tag(tags::ingamegui)) gui->send_message(msg::reward_video_add_coins, {}, false);
        // Hides the button again, since show_if_available may have shown it while the video ran.
        game_object().set_active(false);
        return;
    }
    // Without this flag a finished video pays nothing in this mode.
    if (!is_any_panel_to_enable) return;
    if (auto* panel = panel_to_enable_for_reward.get()) panel->set_active(true);
    // Drawn once and kept, so the number shown and the coins added agree. A missing panel or text
    // does not hold back the payment.
    int reward = random_coins_or_not ? engine::random::range(random_range_start, random_range_end) : how_much_coins_to_give;
    if (auto* t = coins_text.get()) t->text = local::number(reward);
    profile::add(profile::total_coins, reward);
}

void reward_video_interface::panel_close_button() {
    game_object().set_active(false);
    if (auto* panel = panel_to_enable_for_reward.get()) panel->set_active(false);
}

VARNOK_REGISTER(reward_video_interface) {
    reg.field("is_double_coins", &reward_video_interface::is_double_coins)
        .field("is_any_panel_to_enable", &reward_video_interface::is_any_panel_to_enable)
        .field("random_coins_or_not", &reward_video_interface::random_coins_or_not)
        .field("how_much_coins_to_give", &reward_video_interface::how_much_coins_to_give)
        .field("random_range_start", &reward_video_interface::random_range_start)
        .field("random_range_end", &reward_video_interface::random_range_end)
        .field("panel_to_enable_for_reward", &reward_video_interface::panel_to_enable_for_reward)
        .field("coins_text", &reward_video_interface::coins_text)
        .handler("double_coins_pressed", &reward_video_interface::double_coins_pressed)
        .handler("panel_close_button", &reward_video_interface::panel_close_button);
}

}  // namespace game
