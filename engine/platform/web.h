#pragma once
// Web requests: HTTP(S) GET of text or pictures (and a POST for the analytics
// endpoint) carried out by libcurl on one worker thread. The game thread starts
// a request and polls it, or awaits it in a routine; it never waits on the
// network. Every request has a time-out and a size limit on its answer, and
// pictures are decoded (stb_image) and size-checked on the worker.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

// A decoded picture: RGBA rows bottom to top (the renderer's order).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct WebLimits {
    int timeout_ms = 10000;                 // whole transfer, connection included
    std::size_t max_bytes = 1 << 20;        // answer body; more fails the request
    int max_picture_side = 2048;            // wider or taller pictures fail to decode
};

// The limits from settings: "web_timeout_ms", "web_max_bytes", "web_max_picture_side".
WebLimits web_limits_from_settings();

// One request. Fields are written by the worker and become readable on the
// game thread once done() is true.
class WebRequest {
public:
    enum class Kind { Text, Picture, Post };

    // True once the answer (or the failure) is in.
    bool done() const { return done_.load(std::memory_order_acquire); }
    // The transfer failed: no connection, time-out, answer too large, bad URL.
    bool is_network_error() const { return network_error_; }
    // The server answered with a status of 400 or more.
    bool is_http_error() const { return http_error_; }
    bool failed() const { return network_error_ || http_error_ || !decode_error_.empty(); }
    // What went wrong, as one line ("" on success).
    std::string error() const;
    long status() const { return status_; }
    // The answer body (text requests; empty for pictures).
    const std::string& text() const { return body_; }
    // The decoded picture (picture requests that succeeded).
    Picture& picture() { return picture_; }
    const std::string& url() const { return url_; }
    Kind kind() const { return kind_; }
    // Asks the worker to drop the transfer; done() follows with a network error.
    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }

private:
    friend class WebClient;
    friend struct WebWorker;
    Kind kind_ = Kind::Text;
    std::string url_;
    std::string post_body_;
    std::string content_type_;
    WebLimits limits_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
    bool network_error_ = false;
    bool http_error_ = false;
    long status_ = 0;
    std::string transfer_error_;
    std::string decode_error_;
    std::string body_;
    bool too_large_ = false;
    Picture picture_;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

// Routines: `co_await web_done(request)` resumes at the first routine step at
// which the request is done. A request that is done already (an offline device
// fails it at once) still waits for that step, as an answer from the network
// would: the code after the await never runs inside the call that made it.
struct WebDone {
    WaitUntil wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { wait.await_suspend(h); }
    void await_resume() const noexcept {}
};
inline WebDone web_done(WebRequestPtr request) {
    return {wait_until([r = std::move(request)] { return r->done(); })};
}

class WebClient {
public:
    WebClient();
    ~WebClient();  // drops transfers still under way
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // GET `url`; the body is kept as text. Only http and https URLs are sent.
    WebRequestPtr get_text(std::string_view url, const WebLimits& limits);
    // GET `url` and decode it as a PNG or JPEG picture on the worker.
    WebRequestPtr get_picture(std::string_view url, const WebLimits& limits);
    // POST `body` with the given content type; the answer body is kept as text.
    WebRequestPtr post(std::string_view url, std::string body, std::string content_type, const WebLimits& limits);
    // Requests started and not yet done.
    int in_flight() const;
    // A request that failed at once: the device reports no connection.
    static WebRequestPtr offline(std::string_view url, WebRequest::Kind kind);

private:
    WebRequestPtr start(WebRequestPtr r);
    std::unique_ptr<struct WebWorker> worker_;
};

// The game's client; its worker starts with the first request.
WebClient& web();
// Short forms with the limits from settings; each writes a "web" event
// {"url", "type"} to the event log when started. While the device reports no
// connection they fail at once with "no network connection".
WebRequestPtr web_get_text(std::string_view url);
WebRequestPtr web_post(std::string_view url, std::string body, std::string content_type);
// `max_side`: the largest side the picture's use needs (an icon needs far less
// than a full-screen picture); the setting's limit when larger or 0.
WebRequestPtr web_get_picture(std::string_view url, int max_side = 0);

// Why a redirect from `from` to `to` is not followed, or empty when it is: only
// http(s), never from https down to http, and within the site it started on
// (the host's last two labels, or the same address).
std::string redirect_refusal(const std::string& from, const std::string& to);

// Whether the device reports a network connection: the "network_reachable"
// setting when it is true or false, else whether a non-loopback interface is up.
bool network_reachable();

}  // namespace engine
