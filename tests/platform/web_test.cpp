/*
 * Exercises the web client against a small HTTP server on the loopback interface, with real
 * transfers and real time. Each call hands back a request object at once; a test waits until it is
 * done and only then reads its status, text, picture or error. Failures fall into network errors,
 * HTTP errors and answers that arrive but cannot be used as a picture. The later tests go through
 * the free functions, which obey the reachability setting, and show how a routine in a world is
 * resumed once its request is done.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "engine/platform/web.h"
#include "platform_fixtures.h"
#include "tests/support/loopback_server.h"

using namespace engine;
using test_support::LoopbackServer;

namespace {

// Waits in real time for the worker; the game thread never does this, tests may.
bool wait_done(const WebRequestPtr& r, int max_ms = 5000) {
    // Each sleep lasts at least 1 ms, so max_ms is a lower bound on the time allowed before giving
    // up. Asking done() again at the end counts a request that finished during the last sleep.
    for (int i = 0; i < max_ms && !r->done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return r->done();
}

// The limits are small so that every failure can be provoked quickly: an answer held back 700 ms
// overruns the 400 ms timeout, and 5000 bytes overrun 4096. Members are destroyed in reverse
// order, so the client is gone before the server it talks to.
class Web : public ::testing::Test {
protected:
    LoopbackServer server;
    WebClient client;
    WebLimits limits;
    Web() {
        limits.timeout_ms = 400;
        limits.max_bytes = 4096;
        limits.max_picture_side = 64;
    }
};

TEST_F(Web, text_answer_arrives_whole) {
    server.put("/inst/inst_links.html", "a,b,\nc");
    auto r = client.get_text(server.base() + "/inst/inst_links.html", limits);
    ASSERT_TRUE(wait_done(r));
    EXPECT_FALSE(r->failed()) << r->error();
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), "a,b,\nc");
    EXPECT_EQ(r->error(), "");
}

// An HTTP error means the server did answer, with a failing status. A network error covers
// everything that kept a whole answer from arriving, including the client's own time and size
// limits.
struct FailureCase {
    const char* name;
    LoopbackServer::Answer answer;
    bool network_error;
    bool http_error;
    const char* error_contains;
};

TEST_F(Web, failures_are_flagged_with_a_reason) {
    // "imed out" leaves out the first letter so that it matches with either a capital or a small
    // t.
    const FailureCase cases[] = {
        {"not_found", {"x", 404}, false, true, "HTTP 404"},
        {"server_error", {"oops", 500}, false, true, "HTTP 500"},
        {"slow", {"late", 200, 700}, true, false, "imed out"},
        {"oversized", {std::string(5000, 'x')}, true, false, "larger than 4096"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.put(std::string("/") + c.name, c.answer);
        auto r = client.get_text(server.base() + "/" + c.name, limits);
        ASSERT_TRUE(wait_done(r));
        EXPECT_TRUE(r->failed());
        EXPECT_EQ(r->is_network_error(), c.network_error);
        EXPECT_EQ(r->is_http_error(), c.http_error);
        EXPECT_NE(r->error().find(c.error_contains), std::string::npos) << r->error();
        // The oversized answer had already begun to arrive, yet none of it may be handed out: a
        // network error leaves the text empty.
        if (c.network_error) {
            EXPECT_EQ(r->text(), "");
        }
    }
}

TEST_F(Web, refused_urls_and_dead_ports_fail_without_hanging) {
    // The scheme is judged before anything is fetched, so a local file, another protocol and an
    // empty address all end with the same message.
    const char* urls[] = {"file:///etc/passwd", "ftp://127.0.0.1/x", "", "gopher://x"};
    for (const char* u : urls) {
        SCOPED_TRACE(u);
        auto r = client.get_text(u, limits);
        ASSERT_TRUE(wait_done(r));
        EXPECT_TRUE(r->is_network_error());
        EXPECT_NE(r->error().find("only http and https"), std::string::npos);
    }
    // A port nobody listens on: the server's own port once it is gone.
    int dead_port = 0;
    {
        LoopbackServer gone;
        dead_port = gone.port();
    }
    auto r = client.get_text("http://127.0.0.1:" + std::to_string(dead_port) + "/x", limits);
    ASSERT_TRUE(wait_done(r));
    EXPECT_TRUE(r->is_network_error());
    EXPECT_FALSE(r->error().empty());
}

TEST_F(Web, a_slow_answer_does_not_hold_up_a_quick_one) {
    // The delay of 300 ms stays under the 400 ms timeout, so the slow request is late but still
    // succeeds.
    server.put("/slow", LoopbackServer::Answer{"late", 200, 300});
    server.put("/quick", "now");
    auto slow = client.get_text(server.base() + "/slow", limits);
    auto quick = client.get_text(server.base() + "/quick", limits);
    ASSERT_TRUE(wait_done(quick));
    // The slow request was made first. If requests ran one after another, the quick one could not
    // be done while this one is still open.
    EXPECT_FALSE(slow->done());
    EXPECT_EQ(quick->text(), "now");
    ASSERT_TRUE(wait_done(slow));
    EXPECT_EQ(slow->text(), "late");
}

TEST_F(Web, pictures_are_decoded_bottom_row_first_and_checked) {
    // Each answer has status 200 and a JPEG type, so only the content can make a request fail. The
    // huge picture is 100 pixels wide against a limit of 64, and the truncated one keeps only its
    // first 40 bytes.
    server.put("/ok.jpg", LoopbackServer::Answer{test_support::make_jpeg(8, 4, 250, 10, 10), 200, 0, "image/jpeg"});
    server.put("/huge.jpg", LoopbackServer::Answer{test_support::make_jpeg(100, 8, 0, 0, 0), 200, 0, "image/jpeg"});
    server.put("/garbage.jpg", LoopbackServer::Answer{"this is not a picture", 200, 0, "image/jpeg"});
    server.put("/truncated.jpg", LoopbackServer::Answer{test_support::make_jpeg(8, 8, 0, 0, 0).substr(0, 40), 200, 0, "image/jpeg"});

    auto ok = client.get_picture(server.base() + "/ok.jpg", limits);
    ASSERT_TRUE(wait_done(ok));
    ASSERT_FALSE(ok->failed()) << ok->error();
    EXPECT_EQ(ok->picture().width, 8);
    EXPECT_EQ(ok->picture().height, 4);
    // Four bytes a pixel: 8 x 4 x 4 = 128. The size is asserted because the next checks index into
    // the buffer.
    ASSERT_EQ(ok->picture().rgba.size(), 8u * 4u * 4u);
    // JPEG is lossy, so the colour is checked by range: red went in as 250 and must stay above
    // 200, green as 10 and must stay below 60. The format has no alpha, hence the full 255.
    EXPECT_GT(ok->picture().rgba[0], 200);
    EXPECT_LT(ok->picture().rgba[1], 60);
    EXPECT_EQ(ok->picture().rgba[3], 255);
    EXPECT_EQ(ok->text(), "");

    for (const char* p : {"/huge.jpg", "/garbage.jpg", "/truncated.jpg"}) {
        SCOPED_TRACE(p);
        auto r = client.get_picture(server.base() + p, limits);
        ASSERT_TRUE(wait_done(r));
        EXPECT_TRUE(r->failed());
        // The transfer itself went well, so failed() is true here without a network error. Callers
        // that test only for network errors would miss an unusable picture.
        EXPECT_FALSE(r->is_network_error());
        EXPECT_FALSE(r->error().empty());
        EXPECT_TRUE(r->picture().rgba.empty());
    }
}

namespace {

// Pictures stb_image reads but a server may not send: a 1 x 1 GIF and BMP.
std::string tiny_gif() {
    const unsigned char b[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF,
                               0xFF, 0, 0, 0, 0x21, 0xF9, 4, 1, 0, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0,
                               0, 2, 2, 0x44, 1, 0, 0x3B};
    // The length is given explicitly because the data contains zero bytes, which would end a C
    // string early.
    return std::string(reinterpret_cast<const char*>(b), sizeof b);
}

std::string tiny_bmp() {
    std::string s = "BM";
    // Appends the low byte first, whatever the byte order of the machine: 58 becomes 3A 00 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [&](std::uint16_t v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8); };
    u32(58), u32(0), u32(54), u32(40), u32(1), u32(1), u16(1), u16(24), u32(0), u32(4), u32(2835), u32(2835), u32(0),
        u32(0);
    // The explicit length of 4 keeps the final zero byte, which the constructor taking a plain C
    // string would drop.
    s += std::string("\x10\x20\x30\x00", 4);
    return s;
}

}  // namespace

TEST_F(Web, only_png_and_jpeg_answers_are_decoded) {
    server.put("/icon.gif", LoopbackServer::Answer{tiny_gif(), 200, 0, "image/gif"});
    server.put("/icon.bmp", LoopbackServer::Answer{tiny_bmp(), 200, 0, "image/bmp"});
    for (const char* p : {"/icon.gif", "/icon.bmp"}) {
        SCOPED_TRACE(p);
        auto r = client.get_picture(server.base() + p, limits);
        ASSERT_TRUE(wait_done(r));
        EXPECT_TRUE(r->failed());
        // The exact text tells this refusal apart from a decoding failure or a picture that is too
        // large.
        EXPECT_EQ(r->error(), "not a PNG or JPEG picture");
        EXPECT_TRUE(r->picture().rgba.empty());
    }
}

TEST_F(Web, a_picture_is_limited_by_the_size_its_use_needs) {
    server.put("/icon.jpg", LoopbackServer::Answer{test_support::make_jpeg(40, 40, 0, 0, 0), 200, 0, "image/jpeg"});
    // web_get_picture heeds the reachability setting, so it is forced on; otherwise the result
    // would depend on the network of the machine running the test.
    settings().set_override("network_reachable", "true");
    struct Case {
        int max_side;
        bool decoded;
    };
    // The picture is 40 pixels a side. A limit of 64 lets it through, 32 does not, and 0 means the
    // default limit, which is not a limit of zero pixels.
    for (auto c : {Case{0, true}, Case{64, true}, Case{32, false}}) {
        SCOPED_TRACE(c.max_side);
        auto r = web_get_picture(server.base() + "/icon.jpg", c.max_side);
        ASSERT_TRUE(wait_done(r));
        EXPECT_EQ(r->failed(), !c.decoded) << r->error();
        if (!c.decoded) {
            EXPECT_NE(r->error().find("exceeds 32 pixels a side"), std::string::npos) << r->error();
        }
    }
    settings().clear_overrides();
}

TEST_F(Web, redirects_are_followed_within_the_site_and_never_down_to_http) {
    server.put("/here", "arrived");
    server.put("/hop", LoopbackServer::Answer{"", 302, 0, "text/plain", server.base() + "/here"});
    // The same server and port under another host name: the names are compared, not the machines
    // behind them.
    server.put("/away", LoopbackServer::Answer{"", 302, 0, "text/plain", "http://localhost:" + std::to_string(server.port()) + "/here"});
    // Points at itself, so only the cap on the number of redirects brings this request to an end.
    server.put("/loop", LoopbackServer::Answer{"", 302, 0, "text/plain", server.base() + "/loop"});
    auto hop = client.get_text(server.base() + "/hop", limits);
    ASSERT_TRUE(wait_done(hop));
    EXPECT_FALSE(hop->failed()) << hop->error();
    EXPECT_EQ(hop->text(), "arrived");
    struct Case {
        const char* path;
        const char* says;
    };
    for (auto c : {Case{"/away", "it leaves 127.0.0.1 for localhost"}, Case{"/loop", "more than 3 redirects"}}) {
        SCOPED_TRACE(c.path);
        auto r = client.get_text(server.base() + c.path, limits);
        ASSERT_TRUE(wait_done(r));
        EXPECT_TRUE(r->failed());
        EXPECT_NE(r->error().find(c.says), std::string::npos) << r->error();
        EXPECT_EQ(r->text(), "");
    }
    // A post is never sent on: the body would go where the first address did not say.
    auto post = client.post(server.base() + "/hop", "{\"a\":1}", "application/json", limits);
    ASSERT_TRUE(wait_done(post));
    EXPECT_TRUE(post->failed());
    EXPECT_NE(post->error().find("a post is not redirected"), std::string::npos) << post->error();
    EXPECT_EQ(post->text(), "");
    // These rows put the rule to redirect_refusal directly, with no transfer. It returns an empty
    // string when the redirect may be followed and the reason when it may not.
    struct Rule {
        const char* from;
        const char* to;
        const char* refusal;  // "" when followed
    };
    // Named hosts belong together when their last two labels agree, so subdomains of one site may
    // redirect to each other, while a longer name that merely begins with the site's name counts
    // as the site at its end. Numeric addresses are compared whole. Going from http up to https is
    // allowed, the reverse is not.
    const Rule rules[] = {
        {"https://regional.xpromo.varnok.games/a", "https://global.xpromo.varnok.games/b", ""},
        {"http://varnok.games/a", "https://cdn.varnok.games/a", ""},
        {"https://varnok.games/a", "http://varnok.games/a", "drops https for http"},
        {"https://xpromo.varnok.games/a", "https://varnok.games.evil.example/a", "leaves varnok.games for evil.example"},
        {"https://varnok.games/a", "ftp://varnok.games/a", "only http and https"},
        {"http://10.0.0.1/a", "http://10.0.0.2/a", "leaves 10.0.0.1 for 10.0.0.2"},
    };
    for (auto& k : rules) {
        SCOPED_TRACE(std::string(k.from) + " -> " + k.to);
        const std::string why = redirect_refusal(k.from, k.to);
        // Searching for an empty string succeeds in any text, so the allowed rows need a check for
        // equality instead.
        if (*k.refusal == '\0') {
            EXPECT_EQ(why, "");
        } else {
            EXPECT_NE(why.find(k.refusal), std::string::npos) << why;
        }
    }
}

TEST_F(Web, post_carries_its_body) {
    auto r = client.post(server.base() + "/events", "{\"a\":1}", "application/json", limits);
    ASSERT_TRUE(wait_done(r));
    EXPECT_FALSE(r->failed()) << r->error();
    // Exactly one body: the post is sent once, and it arrives unchanged.
    ASSERT_EQ(server.posts().size(), 1u);
    EXPECT_EQ(server.posts()[0], "{\"a\":1}");
}

TEST_F(Web, cancel_ends_a_transfer_under_way) {
    server.put("/slow", LoopbackServer::Answer{"late", 200, 900});
    // The timeout is raised well past the 900 ms delay, so that it cannot be what ends the
    // request.
    limits.timeout_ms = 5000;
    auto r = client.get_text(server.base() + "/slow", limits);
    // Gives the worker time to begin, so the cancel meets a transfer under way and not one still
    // waiting to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    r->cancel();
    // About 850 ms of the server's delay remain, more than the nominal 600 ms wait, and the error
    // text confirms that the cancel ended it.
    ASSERT_TRUE(wait_done(r, 600));
    EXPECT_TRUE(r->is_network_error());
    EXPECT_EQ(r->error(), "cancelled");
}

// A routine awaiting a request is resumed by the frame that sees it done; the
// frames before it run on.
class Fetcher : public Component {
public:
    std::string url;
    std::string got;
    // Stays -1 until the routine has been resumed, so tests can tell "not yet" from any real frame
    // number.
    int resumed_at = -1;
    Routine fetch() {
        // The routine keeps its own hold on the request across the wait, and reads the text only
        // after it has been resumed.
        auto r = web_get_text(url);
        co_await web_done(r);
        got = r->text();
        resumed_at = static_cast<int>(World::current().time().frame_count);
    }
    void start() override { World::current().start_routine(*this, fetch()); }
};

TEST_F(Web, a_routine_resumes_when_its_request_is_done) {
    server.put("/links.html", LoopbackServer::Answer{"x-y-z", 200, 100});
    World world;
    platform_test::RecordingSink sink;
    world.set_event_sink(&sink);
    auto* f = world.create_object("fetcher")->add_component<Fetcher>();
    // Set after the component is added, which works because start() runs no earlier than the first
    // step.
    f->url = server.base() + "/links.html";
    // Bounded by wall time, not by frames: on a loaded machine a 1 ms sleep can take
    // longer than the whole 100 ms answer, and the frame count would say nothing.
    int frames = 0;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (f->resumed_at < 0 && std::chrono::steady_clock::now() < give_up) {
        world.step(1.f / 60.f);
        ++frames;
        std::this_thread::yield();
    }
    EXPECT_EQ(f->got, "x-y-z");
    EXPECT_GT(frames, 2);  // frames went on while the answer was 100 ms away
    // The sink is declared after the world and so destroyed before it; the world must let go of it
    // first.
    world.set_event_sink(nullptr);
}

// A request an offline device fails at once still resumes its routine at the
// frame's routine step, as an answer would: code that starts the routine and then
// reads what the routine writes sees it unwritten.
class OfflineFetcher : public Fetcher {
public:
    void start() override {}  // started by the test, in the middle of its own code
};

TEST(Reachability, an_offline_failure_resumes_its_routine_at_the_routine_step) {
    settings().set_override("network_reachable", "false");
    World world;
    auto* f = world.create_object("fetcher")->add_component<OfflineFetcher>();
    f->url = "https://example.invalid/links.html";
    // The request is already done when the routine reaches its co_await, but the routine is
    // suspended all the same. That keeps the order of events alike for offline and online devices.
    world.start_routine(*f, f->fetch());
    EXPECT_EQ(f->resumed_at, -1) << "not inside the call that started it";
    world.step(1.f / 60.f);
    EXPECT_EQ(f->resumed_at, static_cast<int>(world.time().frame_count)) << "at the next routine step";
    EXPECT_EQ(f->got, "");
    settings().set_override("network_reachable", "true");
}

TEST(Reachability, the_setting_decides_when_given) {
    settings().set_override("network_reachable", "false");
    EXPECT_FALSE(network_reachable());
    // An offline device fails requests at once, without asking the network.
    auto r = web_get_text("https://example.invalid/x");
    // No waiting here: the request comes back already finished, because nothing was handed to the
    // network.
    EXPECT_TRUE(r->done());
    EXPECT_TRUE(r->is_network_error());
    EXPECT_EQ(r->error(), "no network connection");
    settings().set_override("network_reachable", "true");
    EXPECT_TRUE(network_reachable());
    settings().clear_overrides();
}

}  // namespace
