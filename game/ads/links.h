#pragma once
// The game's own store page and the publisher's pages, chosen per store
// platform; the results are class-level so menus and prompts read them.
// Every link is a setting ("store_*", "publisher_*") that wins over scene data.
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/field_traits.h"

namespace game {

class links : public engine::Component {
public:
    enum game_for { android = 0, amazon = 1 };

    game_for plate_form = android;
    std::string android_app_link;
    std::string android_more_games;
    std::string ios_rate_app;
    std::string ios_more_app;
    std::string amazon_app_link;
    std::string amazon_more_games;

    static std::string rate_us_link;
    static std::string more_games_link;
    static std::string more_games_link1;
    static std::string privacy_link;
    static std::string fb_link;
    // more_games_link1, which starts as the publisher's Google Play page.
    static std::string publisher_page();
    // Opens one of the class-level links by its short name ("rate",
    // "more_games_1", "more_games_2", "privacy", "social"); an empty or
    // unknown one is logged and opens nothing. Other rooms send it as the
    // message "open_link" to the ads object.
    static void open(std::string_view which);
    void open_link(std::string which);

    void awake() override;
    void start() override;

private:
    void choose(bool android_sets_link1);
};

}  // namespace game

template <>
struct engine::EnumNames<game::links::game_for> {
    static constexpr const char* const kNames[] = {"android", "amazon"};
    static constexpr const char* const* names = kNames;
    static constexpr int count = 2;
};
