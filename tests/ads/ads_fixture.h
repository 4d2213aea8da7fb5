#pragma once
// Shared by the ads tests: a game world whose settings point the ads object at
// a catalogue served by a real HTTP server on the loopback address, made by
// the test (lists, info files and JPEG pictures encoded at start-up).
#include <chrono>
#include <string>
#include <thread>

#include "engine/platform/ads_mediation.h"
#include "engine/platform/analytics.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"
#include "game/ads/custom_interstitial.h"
#include "game/ads/get_data_from_server.h"
#include "game/ads/house_ads.h"
#include "game/ads/links.h"
#include "game/ads/read_date.h"
#include "game/session/game_manager.h"
#include "game/shared/profile_keys.h"
#include "tests/support/game_test_support.h"
#include "tests/support/loopback_server.h"

namespace ads_test {

using test_support::LoopbackServer;

constexpr const char* kOwnPackage = "com.varnok.sniper";

inline std::string store_link(const std::string& package) {
    return "https://play.google.com/store/apps/details?id=" + package;
}
// Interstitial catalogue number n promotes com.pub.instN.
inline std::string inst_link(int n) { return store_link("com.pub.inst" + std::to_string(n)); }
// Picture n is a 16 x 9 JPEG whose red channel is 20 * n.
inline std::string inst_picture(int n) {
    return test_support::make_jpeg(16, 9, static_cast<unsigned char>(20 * n), 40, 40);
}
inline int red_of(const game::Picture& p) { return p ? static_cast<int>(p->rgba[0]) : -1; }
// Which catalogue number a picture was made for (JPEG rounding allowed).
inline int picture_number(const game::Picture& p) { return p ? (red_of(p) + 10) / 20 : 0; }

// The house interstitial: a canvas with the picture panel and its countdown.
inline const std::string kInterstitialObject = R"(,
  {"name": "HouseAd", "components": [{"type": "Canvas"}, {"type": "Custom_Interstitial",
     "inst_bg": "HouseAd/Panel", "TimerImageObj": "HouseAd/Panel/Timer",
     "links": ["https://scene.example/slot0", "", "", "", ""]}],
   "children": [{"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "RawImage", "texture": "house_default"}],
     "children": [{"name": "Timer", "active": false, "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "timer_counter", "counter_text": "HouseAd/Panel/Timer/Count"}],
       "children": [{"name": "Count", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]})";

class AdsWorld : public game_test::GameWorld {
protected:
    LoopbackServer server;

    AdsWorld() {
        auto& s = engine::settings();
        s.clear_overrides();
        s.set_override("xpromo_regional_root", server.base() + "/r/");
        s.set_override("xpromo_global_root", server.base() + "/g/");
        s.set_override("geoip_root", server.base() + "/geo/");
        s.set_override("xpromo_accounts", "pub_one:one:1,pub_two:two:0,pub_three:thr3:1");
        s.set_override("xpromo_account", "pub_one");
        s.set_override("xpromo_account_nature", "1");
        s.set_override("xpromo_screen_type", "0");
        s.set_override("network_reachable", "true");
        s.set_override("web_timeout_ms", "400");
        s.set_override("package_identifier", kOwnPackage);
        s.set_override("ads_banner_load_ms", "200");
        s.set_override("ads_interstitial_loaded", "");
        engine::ads().reset();
        engine::analytics().set_file({});
        game::read_date::dev_release = false;
        game::read_date::ignore_country = false;
        game::GameManager::level_no = 1;
    }
    ~AdsWorld() override {
        engine::settings().clear_overrides();
        engine::ads().reset();
    }

    // A whole catalogue under `root` ("/g/" or "/r/").
    void serve_catalogue(const std::string& root, int inst_ads = 8, int native_ads = 5) {
        std::string list;
        for (int n = 1; n <= inst_ads; ++n) {
            list += inst_link(n) + (n < inst_ads ? ",\n" : "");
            server.put(root + "inst/" + std::to_string(n) + ".jpg", {inst_picture(n), 200, 0, "image/jpeg"});
        }
        server.put(root + "inst/inst_links.html", list);
        std::string natives;
        for (int i = 1; i <= native_ads; ++i) {
            std::string dir = "dir" + std::to_string(i), stem = "game-" + std::to_string(i);
            natives += stem + "-" + dir + (i < native_ads ? "," : "");
            server.put(root + dir + "/" + stem + ".html",
                       store_link("com.pub.native" + std::to_string(i)) + ",\nNative Game " + std::to_string(i));
            server.put(root + dir + "/" + stem + ".jpg", {inst_picture(i), 200, 0, "image/jpeg"});
        }
        server.put(root + std::string(kOwnPackage) + "/links.html", natives);
    }
    void serve_country(const std::string& answer = R"({"country_code":"DE","country_name":"Germany","region":"BE"})") {
        server.put("/geo/json/", answer);
    }

    // Steps frames (sleeping a little between them) until `pred` holds or the
    // real-time budget is spent; web answers arrive between frames.
    template <class Pred>
    bool pump(Pred pred, int max_ms = 3000) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(max_ms);
        while (std::chrono::steady_clock::now() < until) {
            if (pred()) return true;
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return pred();
    }
    // Until no request has been under way or started for 20 frames.
    void settle() {
        int quiet = 0;
        std::size_t started = 0;
        pump([&] {
            std::size_t now = log.of_kind("web").size();
            quiet = engine::web().in_flight() == 0 && now == started ? quiet + 1 : 0;
            started = now;
            return quiet >= 20;
        });
    }

    // The ads object (catalogue and ad counting, plus `extra_components`) and
    // `extra_objects` beside it, as one scene.
    game::Get_Data_From_Server* make_ads_object(const std::string& extra_components = "",
                                                const std::string& extra_objects = "") {
        load(R"({"objects": [{"name": "ads", "tag": "ads_obj", "components": [{"type": "Get_Data_From_Server"},
                 {"type": "Ads_Count_Analytics"})" + extra_components + "]}" + extra_objects + "]}");
        auto* o = world.find_with_tag("ads_obj");
        return o ? o->get_component<game::Get_Data_From_Server>() : nullptr;
    }
    std::vector<std::string> analytics_names() const {
        std::vector<std::string> out;
        for (auto& e : log.of_kind("analytics")) out.push_back(e.fields["event"]);
        return out;
    }
};

}  // namespace ads_test
