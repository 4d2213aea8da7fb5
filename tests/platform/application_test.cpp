/*
 * Tests how an Application opens links and reports its package, platform and build kind. The link
 * tests pick a platform kind and a launcher, call open_url, and compare its result with the
 * recorded url events, the log and, where a launcher script is used, the file it writes. A
 * launched program runs on its own after open_url returns, so tests that read its answer have to
 * wait for the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/settings.h"
#include "platform_fixtures.h"

using namespace engine;
using platform_test::RecordingSink;
using platform_test::TempDir;

namespace {

// Uses its own Application, so platform kind and launcher changes end with the test. Settings are
// shared and are cleared on both sides.
class OpenUrl : public ::testing::Test {
protected:
    World world;
    RecordingSink sink;
    Application app;
    TempDir dir;
    void SetUp() override {
        world.set_event_sink(&sink);
        settings().clear_overrides();
    }
    void TearDown() override {
        settings().clear_overrides();
        world.set_event_sink(nullptr);
    }
    // A launcher that writes the argument it was given, so no browser is ever started.
    std::filesystem::path recording_launcher() {
        auto script = dir / "launcher.sh";
        // The script writes to a temporary name and then renames it, so a test that sees the .out
        // file sees the whole argument. printf adds no newline, which allows an exact comparison.
        // The unnamed stream closes at the end of this statement; Linux refuses to execute a file
        // that is still open for writing.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
        chmod(script.c_str(), 0755);
        return script;
    }
};

struct UrlCase {
    const char* url;
    bool web_link;
};

// A link needs an http or https scheme in either letter case, a host, and no space or line break.
// Three rows pass and nine are refused.
const UrlCase kUrls[] = {
    {"https://play.example.com/store/apps/details?id=com.varnok.sniper", true},
    {"http://example.com", true},
    {"HTTPS://EXAMPLE.COM/", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"ftp://example.com/file", false},
    {"http://", false},
    {"https:///etc/passwd", false},
    {"http://example.com/a b", false},
    {"http://example.com/\nrm", false},
    {"market://details?id=x", false},
    {"", false},
};

TEST_F(OpenUrl, only_web_links_start_the_launcher_and_every_request_is_recorded) {
    app.set_platform_kind(PlatformKind::Desktop);
    app.set_url_launcher("true");  // exits at once; stands in for xdg-open
    ASSERT_TRUE(app.url_launcher_enabled());
    LogCapture log;
    int refused = 0;
    for (const UrlCase& c : kUrls) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(app.open_url(c.url), c.web_link);
        // Adds 1 for a refused row, giving 9 to compare with the number of log lines.
        refused += !c.web_link;
    }
    auto events = sink.of_kind("url");
    // Refused links are recorded too, so there is one event per row, in table order.
    ASSERT_EQ(events.size(), std::size(kUrls));
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(events[i], (nlohmann::json{{"url", kUrls[i].url}, {"opened", kUrls[i].web_link}}));
    EXPECT_EQ(log.count("open_url: refused"), refused);
}

TEST_F(OpenUrl, the_link_reaches_the_launcher_as_one_argument_without_a_shell) {
    app.set_platform_kind(PlatformKind::Desktop);
    auto launcher = recording_launcher();
    app.set_url_launcher(launcher.string());
    // A shell would cut this at the & and ; signs and run the substitutions, leaving a file named
    // pwned in the working directory. The launcher must receive the text unchanged.
    const std::string url = "https://example.com/?a=1&b=$(touch${IFS}pwned);c=`id`|x";
    ASSERT_TRUE(app.open_url(url));
    auto out = launcher.string() + ".out";
    // The launcher runs on its own; wait for its answer file.
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // If the file never appeared this reads as empty, and the comparison fails.
    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), url);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(OpenUrl, by_default_the_link_goes_the_platforms_way) {
    // SDL's URL opening hands the link to the desktop's opener, xdg-open on this
    // platform; one found first on PATH records what it was given.
    app.set_platform_kind(PlatformKind::Desktop);
    std::filesystem::create_directories(dir / "bin");
    auto opener = dir / "bin" / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.out\"\n";
    chmod(opener.c_str(), 0755);
    const char* path = std::getenv("PATH");
    // Copied because the pointer from getenv may no longer hold the old value once setenv has run.
    const std::string saved = path ? path : "";
    setenv("PATH", ((dir / "bin").string() + ":" + saved).c_str(), 1);
    const std::string url = "https://example.com/store?id=com.varnok.sniper";
    const bool opened = app.open_url(url);
    // Restored before the ASSERT, which could leave the test with the changed PATH in place.
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(opened);
    auto out = opener.string() + ".out";
    // Waits up to about ten seconds, since the opener finishes on its own time.
    for (int i = 0; i < 1000 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), url);
}

TEST_F(OpenUrl, a_disabled_launcher_records_but_starts_nothing) {
    struct Case {
        PlatformKind platform;
        const char* setting;  // "open_url_enabled", null: unset
    };
    const Case cases[] = {
        {PlatformKind::Headless, nullptr},
        {PlatformKind::Headless, "true"},  // headless never starts a browser
        {PlatformKind::Desktop, "false"},
    };
    // A working launcher is installed, so a wrongly started run would leave an .out file for the
    // last check to find.
    auto launcher = recording_launcher();
    app.set_url_launcher(launcher.string());
    for (const Case& c : cases) {
        // Drops the previous row's override so that a null setting really means unset.
        settings().clear_overrides();
        if (c.setting) settings().set_override("open_url_enabled", c.setting);
        app.set_platform_kind(c.platform);
        EXPECT_FALSE(app.url_launcher_enabled());
        EXPECT_FALSE(app.open_url("https://example.com/"));
    }
    EXPECT_EQ(sink.of_kind("url"), std::vector<nlohmann::json>(std::size(cases), {{"url", "https://example.com/"},
                                                                                  {"opened", false}}));
    EXPECT_FALSE(std::filesystem::exists(launcher.string() + ".out"));
}

TEST_F(OpenUrl, a_missing_launcher_is_a_log_line_not_a_crash) {
    app.set_platform_kind(PlatformKind::Desktop);
    app.set_url_launcher("varnok-no-such-launcher");
    LogCapture log;
    // The failed start is known before open_url returns: the result is false and the event says
    // opened false, although the link itself is valid.
    EXPECT_FALSE(app.open_url("https://example.com/"));
    EXPECT_EQ(log.count("cannot start varnok-no-such-launcher"), 1);
    EXPECT_EQ(sink.of_kind("url").back()["opened"], false);
}

TEST(Application, reports_package_from_settings_platform_and_build) {
    Application app;
    settings().set_override("package_identifier", "com.example.test");
    EXPECT_EQ(app.package_identifier(), "com.example.test");
    settings().clear_overrides();
    // With the override gone, the configured identifier shows through again.
    EXPECT_EQ(app.package_identifier(), "com.varnok.sniper");

    EXPECT_EQ(app.platform_kind(), PlatformKind::Headless);
    const std::pair<PlatformKind, const char*> kinds[] = {
        {PlatformKind::Desktop, "desktop"}, {PlatformKind::Headless, "headless"}, {PlatformKind::Android, "android"}};
    for (auto [kind, name] : kinds) EXPECT_EQ(platform_kind_name(kind), name);

    // The debug flag is set by a free function and outlives this Application, so the old value is
    // kept and put back for later tests.
    bool was = is_debug_build();
    for (bool debug : {true, false}) {
        set_debug_build(debug);
        EXPECT_EQ(app.is_debug_build(), debug);
    }
    set_debug_build(was);
}

}  // namespace
