/*
 * Forwards the menus' ad calls along two paths. Consent, initialisation, ad removal and reset go
 * straight to the engine's ads object and work without a service. The banner, interstitial,
 * country and link calls go to the served object and do nothing while it is null.
 */
#include "game/shared/ad_layer.h"

#include "engine/platform/ads_mediation.h"

namespace game::ad_layer {

namespace {
// Held but not owned: the service must outlive its use here or be taken back with serve(nullptr).
service* served = nullptr;
}  // namespace

void serve(service* s) { served = s; }

void set_user_consent(bool given) { engine::ads().set_user_consent(given); }
bool consent_was_set() { return engine::ads().user_consent_was_set(); }
bool consent_given() { return engine::ads().user_consent(); }
void initialize() { engine::ads().initialize(); }
bool initialized() { return engine::ads().is_initialized(); }

void set_ignore_country(bool ignore) {
    if (served) served->set_ignore_country(ignore);
}

void show_banner(std::string_view) {
    if (served) served->show_banner();
}

void hide_banner(std::string_view) {
    if (served) served->hide_banner();
}

void show_interstitial(std::string_view, std::string_view network) {
    if (served) served->show_interstitial(network, false);
}

void show_interstitial_with_date_checker(std::string_view, std::string_view network) {
    if (served) served->show_interstitial(network, true);
}

void remove_ads() { engine::ads().remove_ads(true); }

void open_link(std::string_view which) {
    if (served) served->open_link(which);
}

void reset() { engine::ads().reset(); }

}  // namespace game::ad_layer
