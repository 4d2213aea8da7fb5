/*
 * Checks how flat JSON text becomes settings that are stored as text and converted by the getter
 * that reads them. Overrides form a layer above the loaded values: they hide them, survive both
 * good and failed loads, and vanish only when cleared. A load replaces the loaded layer as a
 * whole, and a failed one leaves it empty. Most tests use their own Settings object, so no state
 * passes between them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/platform/settings.h"
#include "platform_fixtures.h"

using namespace engine;

namespace {

constexpr const char* kText = R"({
    "host": "http://127.0.0.1:8080/",
    "retries": 3,
    "negative": "-12",
    "not_a_number": "12abc",
    "ratio": 0.5,
    "enabled": true,
    "disabled": "No",
    "maybe": "perhaps",
    "blank": ""
})";

TEST(Settings, typed_getters_read_text_and_fall_back_on_what_they_cannot_parse) {
    Settings s;
    ASSERT_TRUE(s.load_text(kText, "test"));
    struct Case {
        const char* key;
        std::string text;  // get_text with fallback "fb"
        int integer;       // get_int with fallback -1
        // One call cannot tell a parsed value from a returned fallback. Asking with true and then
        // false can: "No" gives false twice, so 0, while "perhaps" gives true then false, so -1.
        int flag;          // get_bool: 1, 0, or -1 for "fell back" (asked twice with both fallbacks)
    };
    // Parsing must use up the whole text: "12abc" and "0.5" give the fallback, not 12 or 0. A
    // blank value counts as present, so get_text returns it and not "fb".
    const Case cases[] = {
        {"host", "http://127.0.0.1:8080/", -1, -1},
        {"retries", "3", 3, -1},
        {"negative", "-12", -12, -1},
        {"not_a_number", "12abc", -1, -1},
        {"ratio", "0.5", -1, -1},
        {"enabled", "true", -1, 1},
        {"disabled", "No", -1, 0},
        {"maybe", "perhaps", -1, -1},
        {"blank", "", -1, -1},
        {"absent", "fb", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(s.get_text(c.key, "fb"), c.text);
        EXPECT_EQ(s.get_int(c.key, -1), c.integer);
        bool t = s.get_bool(c.key, true), f = s.get_bool(c.key, false);
        EXPECT_EQ(t == f ? (t ? 1 : 0) : -1, c.flag);
    }
    EXPECT_TRUE(s.has("blank"));
    EXPECT_FALSE(s.has("absent"));
}

// The reload drops host, because the new text replaces the old instead of merging. retries reads 9
// while overridden, and the reloaded 4 shows once the override is gone; new_key existed only as an
// override and disappears with it.
TEST(Settings, overrides_win_until_cleared_and_outlive_a_reload) {
    Settings s;
    s.load_text(kText, "test");
    s.set_override("retries", "9");
    s.set_override("new_key", "on");
    EXPECT_EQ(s.get_int("retries"), 9);
    EXPECT_TRUE(s.get_bool("new_key"));
    s.load_text(R"({"retries": 4})", "test");
    EXPECT_EQ(s.get_int("retries"), 9);
    EXPECT_FALSE(s.has("host"));
    s.clear_overrides();
    EXPECT_EQ(s.get_int("retries"), 4);
    EXPECT_FALSE(s.has("new_key"));
}

TEST(Settings, a_malformed_or_missing_file_is_one_log_line_and_defaults) {
    const char* bad[] = {
        "{\"host\": ",                       // cut short
        "[\"host\", \"x\"]",                 // not an object
        R"({"host": "x", "ads": {"a": 1}})", // not flat
        R"({"host": null})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Settings s;
        s.load_text(kText, "good");
        s.set_override("kept", "yes");
        // Capture starts after the good load, so the single expected line belongs to the broken
        // one.
        LogCapture log;
        EXPECT_FALSE(s.load_text(text, "broken.json"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.lines()[0].find("broken.json"), std::string::npos);
        EXPECT_FALSE(s.has("host"));  // nothing half-read, nothing left from before
        // The good text had set retries to 3, so getting the fallback 2 shows that the earlier
        // values were dropped.
        EXPECT_EQ(s.get_int("retries", 2), 2);
        EXPECT_TRUE(s.get_bool("kept"));
    }
    platform_test::TempDir dir;
    Settings s;
    LogCapture log;
    EXPECT_FALSE(s.load_file(dir / "settings.json"));
    EXPECT_EQ(log.lines().size(), 1u);
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // load_file reads it.
    std::ofstream(dir / "settings.json") << R"({"host": "from file"})";
    EXPECT_TRUE(s.load_file(dir / "settings.json"));
    EXPECT_EQ(s.get_text("host"), "from file");
}

// A nested or null value would make load_file return false, so the first assertion also guards the
// flat format of the real file.
TEST(Settings, the_shipped_file_is_flat_and_names_the_package) {
    Settings s;
    ASSERT_TRUE(s.load_file(content_dir() / "settings.json"));
    EXPECT_EQ(s.get_text("package_identifier"), "com.varnok.sniper");
    EXPECT_TRUE(s.has("analytics_endpoint"));
}

}  // namespace
