#pragma once
// A cross-promotion catalogue on the loopback server as the publisher's server
// lays it out (eight interstitial links and pictures, five native games, the
// geo-IP answer "France"), and the settings that point the game at it.
#include <string>

#include "tests/support/loopback_server.h"

namespace e2e {

inline std::string store_link(const std::string& package) {
    return "https://play.google.com/store/apps/details?id=" + package;
}

inline void serve_catalogue(test_support::LoopbackServer& server) {
    std::string list;
    for (int n = 1; n <= 8; ++n) {
        list += store_link("com.pub.inst" + std::to_string(n)) + (n < 8 ? ",\n" : "");
        server.put("/g/inst/" + std::to_string(n) + ".jpg",
                   {test_support::make_jpeg(64, 36, static_cast<unsigned char>(n * 25), 90, 60), 200, 0, "image/jpeg"});
    }
    server.put("/g/inst/inst_links.html", list);
    std::string natives;
    for (int i = 1; i <= 5; ++i) {
        std::string dir_name = "dir" + std::to_string(i), stem = "game-" + std::to_string(i);
        natives += stem + "-" + dir_name + (i < 5 ? "," : "");
        server.put("/g/" + dir_name + "/" + stem + ".html",
                   store_link("com.pub.native" + std::to_string(i)) + ",Game " + std::to_string(i));
        server.put("/g/" + dir_name + "/" + stem + ".jpg", {test_support::make_jpeg(32, 32, 200, 40, 40), 200, 0, "image/jpeg"});
    }
    server.put("/g/com.varnok.sniper/links.html", natives);
    server.put("/geo/json/", R"({"country_code":"FR","country_name":"France"})");
}

// Runner arguments that let the game reach the network and find the catalogue there.
inline std::string catalogue_args(const test_support::LoopbackServer& server) {
    return " --set network_reachable=true --set xpromo_global_root=" + server.base() + "/g/ --set geoip_root=" +
           server.base() + "/geo/";
}

}  // namespace e2e
