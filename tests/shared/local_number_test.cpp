#include "game/shared/local_number.h"

#include <climits>

#include "engine/platform/prefs.h"
#include "tests/support/game_test_support.h"

namespace local = game::local;

using LocalNumber = game_test::GameWorld;

// Every language the game ships, by number, with the figures a player meets:
// a small count, a price, a coin total, a negative and a percentage.
TEST_F(LocalNumber, each_language_writes_numbers_in_its_own_digits_and_grouping) {
    struct Case {
        int language;
        const char *seven, *price, *coins, *large, *negative, *percent;
    };
    const Case cases[] = {
        {0, "7", "1500", "12.345", "1.234.567", "-1500", "45%"},  // four digits stay ungrouped
        {1, "7", "1,500", "12,345", "1,234,567", "-1,500", "45%"},
        {2, "7", "1\u202f500", "12\u202f345", "1\u202f234\u202f567", "-1\u202f500", "45%"},
        {3, "7", "1.500", "12.345", "1.234.567", "-1.500", "45%"},
        {4, "7", "1.500", "12.345", "1.234.567", "-1.500", "45%"},
        {5, "\u0667", "\u0661\u066c\u0665\u0660\u0660", "\u0661\u0662\u066c\u0663\u0664\u0665",
         "\u0661\u066c\u0662\u0663\u0664\u066c\u0665\u0666\u0667", "-\u0661\u066c\u0665\u0660\u0660",
         "\u066a\u0664\u0665"},
    };
    static_assert(std::size(cases) == local::language_count);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(local::number(7, c.language), c.seven);
        EXPECT_EQ(local::number(1500, c.language), c.price);
        EXPECT_EQ(local::number(12345, c.language), c.coins);
        EXPECT_EQ(local::number(1234567, c.language), c.large);
        EXPECT_EQ(local::number(-1500, c.language), c.negative);
        EXPECT_EQ(local::percent(45, c.language), c.percent);
        // The selected language is the saved one.
        engine::prefs().set_int("language_selected", c.language);
        EXPECT_EQ(local::number(1500), c.price);
        EXPECT_EQ(local::language(), c.language);
    }
    EXPECT_EQ(local::number(LLONG_MIN, 1), "-9,223,372,036,854,775,808");
    EXPECT_EQ(local::number(1500, 9), "1,500") << "an unknown language writes as English";
    EXPECT_EQ(local::digits("RIFLE 3 OF 5", 5), "RIFLE \u0663 OF \u0665");
    EXPECT_EQ(local::digits("SHARE +100", 3), "SHARE +100");
}

TEST_F(LocalNumber, a_fresh_profile_writes_numbers_as_the_first_run_language) {
    EXPECT_EQ(local::language(), 1);
    EXPECT_EQ(local::number(2500), "2,500");
}

// A price is read back from its caption, so what number() writes in any language
// must read as the same value, and nothing else may read as a price.
TEST_F(LocalNumber, what_any_language_writes_reads_back_and_nothing_else_does) {
    for (int language = 0; language < local::language_count; ++language) {
        for (int value : {0, 7, 999, 1000, 1500, 12345, 6000000, -1500, INT_MAX, INT_MIN}) {
            int read = 42;
            EXPECT_TRUE(local::parse(local::number(value, language), read)) << language << " " << value;
            EXPECT_EQ(read, value) << language;
        }
    }
    for (const char* bad : {"", "-", "12a", "1,23", ",123", "123,", "1,,234", "1234,567", "12 345", "$0.99", "2147483648",
                            "-2147483649", "99999999999", "+100"}) {
        int read = 42;
        EXPECT_FALSE(local::parse(bad, read)) << bad;
        EXPECT_EQ(read, 42) << bad;
    }
}
