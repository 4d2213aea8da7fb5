/*
 * Runs the catalogue's text helpers on plain strings, with no world or server behind them:
 * splitting lists, cutting names to one line, and picking a country, two entry parts or a package
 * out of an answer. Tables pair an input with its expected result, and the failure message prints
 * the input. Empty or unexpected text has a fixed outcome (no pieces, an empty string or nullopt)
 * rather than an error.
 */
#include <gtest/gtest.h>

#include "game/ads/catalogue_text.h"

using namespace game::catalogue;

namespace {

// A separator string is a set of characters, not one long separator: with ",\n" the text "b,\nc"
// breaks at both and the empty piece between them is dropped, while with "," alone the newline
// stays in "\nc".
TEST(CatalogueText, split_drops_empty_pieces_at_every_separator) {
    struct Case {
        const char* text;
        const char* seps;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"a,b,\nc", ",\n", {"a", "b", "c"}},
        {"a,b,\nc", ",", {"a", "b", "\nc"}},
        {",,a,,", ",", {"a"}},
        {"", ",", {}},
        {"one\ntwo\nthree\n", ",", {"one\ntwo\nthree\n"}},
        {"one\ntwo\nthree\n", ",\n", {"one", "two", "three"}},
    };
    for (auto& c : cases) EXPECT_EQ(split(c.text, c.seps), c.pieces) << c.text;
}

TEST(CatalogueText, split_stops_at_the_pieces_asked_for) {
    // The expected vector sits in parentheses because the preprocessor would otherwise take the
    // comma inside its braces as a new macro argument.
    EXPECT_EQ(split("a,b,c,d", ",", 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(split(",,a,,b", ",", 1), (std::vector<std::string>{"a"}));
    EXPECT_EQ(split("a", ",", 0), (std::vector<std::string>{}));
    // A megabyte answer: the pieces used are taken and the rest is not split.
    std::string big = "x,y,";
    big.append(1 << 20, 'z');
    auto pieces = split(big, ",", 2);
    EXPECT_EQ(pieces, (std::vector<std::string>{"x", "y"}));
}

// "late" starts kMaxListBytes + 4 bytes in, beyond the head, so two pieces come back although five
// were asked for.
TEST(CatalogueText, list_pieces_are_looked_for_in_the_head_of_an_answer_only) {
    std::string answer = "a,b,";
    answer.append(kMaxListBytes, ',');
    answer += "late";
    EXPECT_EQ(list_pieces(answer, ",", 5), (std::vector<std::string>{"a", "b"})) << "a piece past the head is not read";
    EXPECT_EQ(list_pieces("x,y,z", ",", 2), (std::vector<std::string>{"x", "y"}));
}

// The limit counts bytes, not letters. "ab" and one Hebrew letter need 4 bytes, so a limit of 3
// falls inside the letter and the cut moves back to 2.
TEST(CatalogueText, a_name_is_one_short_line_cut_between_whole_characters) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string line;
    };
    const Case cases[] = {
        {"Sniper Duty", 80, "Sniper Duty"},
        {"First line\nsecond", 80, "First line"},
        {"Carriage\r\nreturn", 80, "Carriage"},
        {std::string(100000, 'a'), 80, std::string(80, 'a')},
        {"ab\xD7\xA9\xD7\x9C", 3, "ab"},  // Hebrew letters are two bytes each: never half of one
        {"ab\xD7\xA9\xD7\x9C", 4, "ab\xD7\xA9"},
        {"", 80, ""},
    };
    // The message is cut to 40 bytes because one case is 100000 letters long.
    for (auto& c : cases) EXPECT_EQ(short_line(c.text, c.max), c.line) << c.text.substr(0, 40);
    EXPECT_EQ(short_line(std::string(300, 'n')).size(), kMaxNameBytes);
}

// The opening brace counts as a piece: {, country_code, PK, country_name, Pakistan. An answer with
// fewer than five pieces, such as an error page, gives nullopt.
TEST(CatalogueText, country_is_the_fifth_piece_or_none) {
    struct Case {
        const char* answer;
        std::optional<std::string> country;
    };
    const Case cases[] = {
        {R"({"country_code":"PK","country_name":"Pakistan"})", "Pakistan"},
        {R"({"countryCode":"DE","country":"Germany","city":"Berlin"})", "Germany"},
        {R"({"a":"b"})", std::nullopt},
        {"", std::nullopt},
        {"<html>502 Bad Gateway</html>", std::nullopt},
        {"a:b:c:d:e", "e"},
    };
    for (auto& c : cases) EXPECT_EQ(country_of(c.answer), c.country) << c.answer;
}

// The second hyphen ends part one and the third ends part two; what follows is ignored. With fewer
// than two hyphens the whole entry is part one.
TEST(CatalogueText, native_entries_split_at_their_hyphens) {
    struct Case {
        const char* entry;
        const char* part1;
        const char* part2;
    };
    const Case cases[] = {
        {"name-stem-dir", "name-stem", "dir"},
        {"a-b-c-d-e", "a-b", "c-d"},
        {"a-b-c-d-e-f-g", "a-b", "c-d"},
        {"solo", "solo", ""},
        {"one-hyphen", "one-hyphen", ""},
        {"a--b", "a-", "b"},
        {"a-b-", "a-b", ""},
        {"", "", ""},
    };
    for (auto& c : cases) {
        auto [p1, p2] = native_parts(c.entry);
        EXPECT_EQ(p1, c.part1) << c.entry;
        EXPECT_EQ(p2, c.part2) << c.entry;
    }
}

TEST(CatalogueText, package_is_the_second_piece_after_equals) {
    EXPECT_EQ(package_of("https://play.google.com/store/apps/details?id=com.pub.game"), "com.pub.game");
    EXPECT_EQ(package_of("https://x/?id==com.pub.game"), "com.pub.game");
    EXPECT_EQ(package_of("https://x/?id=a&b=c"), "a&b");
    EXPECT_EQ(package_of("https://x/no-query"), "");
    EXPECT_EQ(package_of(""), "");
}

}  // namespace
