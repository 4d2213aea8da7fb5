/*
 * Dresses one button in either of two forms from the stored rating answer, then routes its press
 * to the matching link. The setup runs on start and on every enable, so it has to be repeatable.
 */
#include "game/ads/rate_us_check.h"

#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "game/ads/links.h"
#include "game/shared/profile_keys.h"
#include "game/shared/translator.h"

namespace game {

void rate_us_check::Do_Rate_Us_Things() {
    text = game_object().get_component_in_children<engine::Text>(true);
    bool declined = profile::get(profile::yes_no_rate_us, 0) == 0;
    std::string label = declined ? "MORE GAMES" : "RATE US";
    if (declined)
        if (auto* i = icon.get()) i->sprite = more_Games;
    // The English label is the lookup key and stays as it is when no translator is serving.
    if (auto* lang = translator::serving()) label = lang->GetText(label);
    if (auto* t = text.get()) t->text = label;
    if (auto* b = get_component<engine::Button>()) {
        // Clearing first keeps repeated setups from adding the binding twice, which would open the
        // page twice per press.
        b->on_click.clear();
        engine::Binding bind;
        bind.target = &game_object();
        bind.component = "rate_us_check";
        // Must match the handler name registered below.
        bind.method = "call_listner";
        b->on_click.push_back(bind);
    }
}

void rate_us_check::call_listner() {
    bool declined = profile::get(profile::yes_no_rate_us, 0) == 0;
    engine::application().open_url(declined ? links::more_games_link : links::rate_us_link);
}

VARNOK_REGISTER(rate_us_check) {
    reg.field("text", &rate_us_check::text)
        .field("icon", &rate_us_check::icon)
        .field("more_Games", &rate_us_check::more_Games)
        .handler("Do_Rate_Us_Things", &rate_us_check::Do_Rate_Us_Things)
        .handler("call_listner", &rate_us_check::call_listner);
}

}  // namespace game
