#include "game/shared/names.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/core/registry.h"

namespace {

constexpr std::string_view kMessages[] = {
#define VARNOK_NAME_OF(name) #name,
    VARNOK_GAME_MESSAGES(VARNOK_NAME_OF)
#undef VARNOK_NAME_OF
};

// Messages the game sends that no component of it handles, and who receives them.
const std::map<std::string_view, std::string_view> kReceivedOutside = {
};

// Sent today with nothing to receive them, kept so the event log and the tests
// still see them; each is an open question, not a receiver.
const std::map<std::string_view, std::string_view> kNothingReceivesYet = {};

}  // namespace

TEST(Names, every_message_the_game_sends_has_a_receiver) {
    std::set<std::string, std::less<>> handled;
    for (const auto* type : engine::registered_types())
        for (const auto& h : type->handlers) handled.insert(h.name);
    for (std::string_view name : kMessages) {
        if (kNothingReceivesYet.contains(name)) {
            EXPECT_FALSE(handled.contains(name)) << name << " has a handler now: take it off the list";
            continue;
        }
        const bool outside = kReceivedOutside.contains(name);
        if (outside) {
            EXPECT_FALSE(handled.contains(name)) << name << " has a handler now: take it off the outside list";
        } else {
            EXPECT_TRUE(handled.contains(name)) << name << ": no component handles it and nothing outside receives it";
        }
    }
    for (const auto& [name, receiver] : kReceivedOutside) {
        EXPECT_NE(std::find(std::begin(kMessages), std::end(kMessages), name), std::end(kMessages))
            << name << " is no message of the game's";
        EXPECT_FALSE(receiver.empty()) << name;
    }
}

TEST(Names, a_constant_is_its_name) {
    EXPECT_EQ(game::msg::paused_btn_pressed.name(), "paused_btn_pressed");
    EXPECT_EQ(game::msg::paused_btn_pressed.id(), engine::find_message("paused_btn_pressed"));
    EXPECT_EQ(game::tags::ingamegui, "ingamegui");
}
