/*
 * Carries out web requests on one background thread and hands each caller a shared request object
 * that is filled in later. The web_* functions report the request as an event, return an already
 * failed request when the network looks unreachable, and otherwise build limits from the settings
 * and queue the request through the shared client. The worker thread drains that queue into a
 * libcurl multi handle, follows checked redirects itself, decodes pictures and records the
 * outcome. The done flag is stored last, with release order, so a reader that sees it set with
 * acquire order also sees the results. The mutex covers only the queue and the stop flag; the
 * transfers belong to the worker thread until it is joined.
 */
#include "engine/platform/web.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <stb_image.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"

namespace engine {

// Reports the first failure that applies. A transfer failure wins over an HTTP status, since the
// status may then be 0 or left from a partial answer; the decode error comes last and is empty
// when nothing went wrong.
std::string WebRequest::error() const {
    if (network_error_) return transfer_error_;
    if (http_error_) return "HTTP " + std::to_string(status_);
    return decode_error_;
}

WebLimits web_limits_from_settings() {
    WebLimits l;
    l.timeout_ms = settings().get_int("web_timeout_ms", l.timeout_ms);
    int max_bytes = settings().get_int("web_max_bytes", static_cast<int>(l.max_bytes));
    // Zero or a negative setting keeps the built-in limit; without the test, -1 would turn into a
    // huge unsigned size and lift the limit.
    if (max_bytes > 0) l.max_bytes = static_cast<std::size_t>(max_bytes);
    l.max_picture_side = settings().get_int("web_max_picture_side", l.max_picture_side);
    return l;
}

namespace {

bool is_http_url(std::string_view url) {
    auto starts = [&](std::string_view p) {
        if (url.size() < p.size()) return false;
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

constexpr int kMaxRedirects = 3;

// The scheme and lower-case host of a URL; false when it has none.
bool scheme_and_host(const std::string& url, std::string& scheme, std::string& host) {
    CURLU* u = curl_url();
    // With no flags set, libcurl does not guess a missing scheme, so "example.com/a" fails here
    // and counts as having none.
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* s = nullptr;
    char* h = nullptr;
    ok = ok && curl_url_get(u, CURLUPART_SCHEME, &s, 0) == CURLUE_OK && curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK;
    if (ok) {
        scheme = s;
        host = h;
        for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The strings from curl_url_get are owned by this function and must go back through curl_free,
    // which accepts null when a step above failed.
    curl_free(s);
    curl_free(h);
    curl_url_cleanup(u);
    return ok;
}

// A host name's site: its last two labels ("global.xpromo.varnok.games" is
// "varnok.games"); an address or a one-label name is its own.
std::string site_of(const std::string& host) {
    if (host.find(':') != std::string::npos || host.find_first_not_of("0123456789.") == std::string::npos) return host;
    auto last = host.rfind('.');
    // The test for 0 also keeps last - 1 below from wrapping round. For "a.varnok.games" last is 8
    // and before is 1, so the result starts at 2: "varnok.games".
    if (last == std::string::npos || last == 0) return host;
    auto before = host.rfind('.', last - 1);
    return before == std::string::npos ? host : host.substr(before + 1);
}

}  // namespace

// Returns the reason a redirect may not be taken, or an empty string when it may. A step from http
// to https passes, and so does a move between hosts of one site. The check is made against the
// address the transfer is at now, so every hop of a chain is judged on its own.
std::string redirect_refusal(const std::string& from, const std::string& to) {
    std::string from_scheme, from_host, to_scheme, to_host;
    if (!scheme_and_host(from, from_scheme, from_host) || !scheme_and_host(to, to_scheme, to_host))
        return "not a web address";
    if (to_scheme != "http" && to_scheme != "https") return "only http and https are followed";
    if (from_scheme == "https" && to_scheme == "http") return "it drops https for http";
    if (site_of(from_host) != site_of(to_host)) return "it leaves " + site_of(from_host) + " for " + site_of(to_host);
    return {};
}

namespace {

// Decodes on the worker; a picture larger than the limit is refused before its
// pixels are allocated.
void decode(Picture& out, std::string& error, const std::string& body, int max_side) {
    auto* data = reinterpret_cast<const stbi_uc*>(body.data());
    // stb_image takes the length as an int, so a larger body could not be passed on correctly.
    if (body.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "picture too large";
        return;
    }
    int len = static_cast<int>(body.size());
    // PNG and JPEG are what a server may send; stb_image reads more, and each
    // decoder is more to reach with a hostile answer.
    const bool png = body.size() >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
    const bool jpeg = body.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    if (!png && !jpeg) {
        error = "not a PNG or JPEG picture";
        return;
    }
    int w = 0, h = 0, n = 0;
    // Reads only the header, which gives the size before any pixel memory is taken. At a limit of
    // 100 the largest result is 100 x 100 x 4 = 40000 bytes.
    if (!stbi_info_from_memory(data, len, &w, &h, &n)) {
        error = std::string("not a picture: ") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return;
    }
    if (w <= 0 || h <= 0 || w > max_side || h > max_side) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " exceeds " +
                std::to_string(max_side) + " pixels a side";
        return;
    }
    // The final 4 asks for RGBA whatever the source holds, so the row length below does not depend
    // on n, the channel count in the picture.
    unsigned char* pixels = stbi_load_from_memory(data, len, &w, &h, &n, 4);
    if (!pixels) {
        error = std::string("picture decode failed: ") + (stbi_failure_reason() ? stbi_failure_reason() : "unknown");
        return;
    }
    out.width = w;
    out.height = h;
    std::size_t row = static_cast<std::size_t>(w) * 4;
    out.rgba.resize(row * static_cast<std::size_t>(h));
    // Rows are stored bottom first: with h = 3, source row 0 lands in row 2 and source row 2 in
    // row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&out.rgba[static_cast<std::size_t>(h - 1 - y) * row], pixels + static_cast<std::size_t>(y) * row,
                    row);
    stbi_image_free(pixels);
}

}  // namespace

// One thread running a curl multi handle: every transfer under way at once.
struct WebWorker {
    std::mutex mutex;
    std::deque<WebRequestPtr> queue;
    bool stopping = false;
    std::atomic<int> in_flight{0};
    CURLM* multi = nullptr;
    std::thread thread;

    // One request's libcurl state. Libcurl keeps raw pointers to this object and its error buffer,
    // so it must stay at one address while the handle lives; the map therefore holds it by
    // unique_ptr. Holding the request here also keeps it alive if the caller lets go of it.
    struct Transfer {
        WebRequestPtr request;
        CURL* easy = nullptr;
        char error[CURL_ERROR_SIZE]{};
        curl_slist* headers = nullptr;
        std::string url;  // where the transfer is now, after the redirects taken
        int redirects = 0;
    };
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers;

    WebWorker() {
        static std::once_flag once;
        // curl_global_init is to run once, before other libcurl use, even if several workers are
        // created at the same time.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
        // Started in the constructor body, when all members exist, including the transfers map
        // declared after the thread.
        thread = std::thread([this] { run(); });
    }
    ~WebWorker() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        curl_multi_wakeup(multi);
        thread.join();
        // After the join nothing else touches the map or the multi handle, so the transfers still
        // open can be failed here. This must come before curl_multi_cleanup, as finish() still
        // takes handles out of multi.
        for (auto& [easy, t] : transfers) finish(*t, "cancelled", true);
        transfers.clear();
        curl_multi_cleanup(multi);
    }

    void submit(WebRequestPtr r) {
        // Counted before the worker can see the request; otherwise finish() could decrement first
        // and the count would dip below zero.
        ++in_flight;
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(r));
        }
        curl_multi_wakeup(multi);
    }

    static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        WebRequest& r = *t->request;
        std::size_t n = size * count;
        // Checks before appending, so body_ never exceeds the limit: with max_bytes 1000 and 900
        // held, 100 more fit and 101 abort. Libcurl reports the abort as a write error, and
        // too_large_ lets complete() tell the real cause.
        if (r.body_.size() + n > r.limits_.max_bytes) {
            r.too_large_ = true;
            return 0;  // aborts the transfer
        }
        r.body_.append(data, n);
        return n;
    }

    static int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        // A non-zero result makes libcurl end the transfer with CURLE_ABORTED_BY_CALLBACK, which
        // complete() reports as "cancelled".
        return t->request->cancelled_.load(std::memory_order_relaxed) ? 1 : 0;
    }

    void begin(WebRequestPtr r) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(r);
        WebRequest& req = *t->request;
        if (!is_http_url(req.url_)) {
            // No easy handle exists yet, so finish() skips the libcurl cleanup but still lowers
            // the count and marks the request done.
            finish(*t, "refused: only http and https URLs are requested", true);
            return;
        }
        CURL* e = curl_easy_init();
        t->easy = e;
        t->url = req.url_;
        curl_easy_setopt(e, CURLOPT_URL, t->url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed here, each checked first (complete()).
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        // The time limit applies to each hop, since a redirect starts the transfer again: with 3
        // redirects a request may take up to four times timeout_ms.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(req.limits_.timeout_ms));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(req.limits_.timeout_ms));
        // Lets libcurl refuse an answer whose announced length is too big; on_body() covers
        // answers that announce none.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.limits_.max_bytes));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebWorker::on_body);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &WebWorker::on_progress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
        // Libcurl calls the progress function only when this is 0, and cancelling depends on it.
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "varnok");
        if (req.kind_ == WebRequest::Kind::Post) {
            // Libcurl does not copy this data, so post_body_ must stay unchanged until the
            // transfer ends. The size is given separately so that a body may contain zero bytes.
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, req.post_body_.c_str());
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.post_body_.size()));
            t->headers = curl_slist_append(nullptr, ("Content-Type: " + req.content_type_).c_str());
            curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        }
        curl_multi_add_handle(multi, e);
        transfers.emplace(e, std::move(t));
    }

    void complete(CURL* e, CURLcode code) {
        auto it = transfers.find(e);
        if (it == transfers.end()) return;
        Transfer& t = *it->second;
        WebRequest& r = *t.request;
        long status = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
        r.status_ = status;
        char* location = nullptr;
        // A 3xx answer without a target, such as 304, does not enter here and is treated below
        // like a success.
        if (code == CURLE_OK && status >= 300 && status < 400 &&
            curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
            // Copied because location points into memory owned by the easy handle, which finish()
            // frees.
            const std::string next = location;
            std::string why = r.kind_ == WebRequest::Kind::Post ? "a post is not redirected"
                              : t.redirects >= kMaxRedirects ? "more than " + std::to_string(kMaxRedirects) + " redirects"
                                                             : redirect_refusal(t.url, next);
            if (!why.empty()) {
                r.body_.clear();
                finish(t, "redirect to '" + next + "' refused: " + why, true);
                transfers.erase(it);
                return;
            }
            // The same transfer again, at the new address.
            ++t.redirects;
            t.url = next;
            r.body_.clear();
            // A finished handle must leave the multi handle and be added again to run once more.
            // The request stays in flight throughout, so neither the count nor the done flag
            // changes.
            curl_multi_remove_handle(multi, e);
            curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
            curl_multi_add_handle(multi, e);
            return;
        }
        if (code != CURLE_OK) {
            std::string why;
            if (r.too_large_ || code == CURLE_FILESIZE_EXCEEDED)
                why = "answer larger than " + std::to_string(r.limits_.max_bytes) + " bytes";
            else if (code == CURLE_ABORTED_BY_CALLBACK) why = "cancelled";
            else why = t.error[0] ? t.error : curl_easy_strerror(code);
            r.body_.clear();
            finish(t, why, true);
        } else if (status >= 400) {
            // The body is kept, so the caller can read the server's error text; a picture request
            // is not decoded in this case.
            r.http_error_ = true;
            finish(t, "", false);
        } else {
            if (r.kind_ == WebRequest::Kind::Picture) {
                decode(r.picture_, r.decode_error_, r.body_, r.limits_.max_picture_side);
                r.body_.clear();
                r.body_.shrink_to_fit();
            }
            finish(t, "", false);
        }
        // Only after finish(), which still uses the Transfer; erasing drops the worker's hold on
        // the request.
        transfers.erase(it);
    }

    // Ends a request, whatever its outcome, and must be called once for each, as it lowers the
    // count. The caller removes the Transfer from the map.
    void finish(Transfer& t, const std::string& network_error, bool is_network_error) {
        WebRequest& r = *t.request;
        if (is_network_error) {
            r.network_error_ = true;
            r.transfer_error_ = network_error;
        }
        // Out of the multi handle before it is freed, the order libcurl asks for; removing
        // it after the cleanup, as before, handed libcurl a freed handle.
        if (t.easy) {
            curl_multi_remove_handle(multi, t.easy);
            curl_easy_cleanup(t.easy);
        }
        t.easy = nullptr;
        if (t.headers) curl_slist_free_all(t.headers);
        t.headers = nullptr;
        --in_flight;
        // Must stay the last write to the request: from here on another thread may be reading its
        // fields.
        r.done_.store(true, std::memory_order_release);
    }

    void run() {
        for (;;) {
            std::deque<WebRequestPtr> fresh;
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                // Taking the whole queue in one swap keeps the lock short, so submit() does not
                // wait while handles are set up.
                fresh.swap(queue);
            }
            for (auto& r : fresh) begin(std::move(r));
            int running = 0;
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi, &left))
                if (m->msg == CURLMSG_DONE) complete(m->easy_handle, m->data.result);
            // Wakes for socket activity, a new request or shutdown.
            curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

WebClient::WebClient() : worker_(std::make_unique<WebWorker>()) {}
// Defaulted here, where WebWorker is complete, because unique_ptr needs the full type to delete
// it. Destroying the client stops and joins the thread.
WebClient::~WebClient() = default;

WebRequestPtr WebClient::start(WebRequestPtr r) {
    // Passes a copy of the pointer, so caller and worker share the request. Its fields must be set
    // before this, since the worker reads them without a lock.
    worker_->submit(r);
    return r;
}

WebRequestPtr WebClient::get_text(std::string_view url, const WebLimits& limits) {
    auto r = std::make_shared<WebRequest>();
    r->kind_ = WebRequest::Kind::Text;
    r->url_ = std::string(url);
    r->limits_ = limits;
    return start(std::move(r));
}

WebRequestPtr WebClient::get_picture(std::string_view url, const WebLimits& limits) {
    auto r = std::make_shared<WebRequest>();
    r->kind_ = WebRequest::Kind::Picture;
    r->url_ = std::string(url);
    r->limits_ = limits;
    return start(std::move(r));
}

WebRequestPtr WebClient::post(std::string_view url, std::string body, std::string content_type,
                              const WebLimits& limits) {
    auto r = std::make_shared<WebRequest>();
    r->kind_ = WebRequest::Kind::Post;
    r->url_ = std::string(url);
    r->post_body_ = std::move(body);
    r->content_type_ = std::move(content_type);
    r->limits_ = limits;
    return start(std::move(r));
}

// Gives a request that is already done and failed, so callers handle it like any other. It does
// not touch the worker or the in-flight count.
WebRequestPtr WebClient::offline(std::string_view url, WebRequest::Kind kind) {
    auto r = std::make_shared<WebRequest>();
    r->kind_ = kind;
    r->url_ = std::string(url);
    r->network_error_ = true;
    r->transfer_error_ = "no network connection";
    r->done_.store(true, std::memory_order_release);
    return r;
}

int WebClient::in_flight() const { return worker_->in_flight.load(); }

WebClient& web() {
    // Built on the first call, which also starts the thread; requests answered by offline() do not
    // cause that.
    static WebClient client;
    return client;
}

namespace {
void emit_started(std::string_view url, const char* kind) {
    if (World::exists())
        World::current().emit_with("web", [&]() -> nlohmann::json {
            return {{"url", std::string(url)}, {"type", kind}};
        });
}
}  // namespace

WebRequestPtr web_get_text(std::string_view url) {
    // Sent before the network check, so requests that fail offline are reported too.
    emit_started(url, "text");
    if (!network_reachable()) return WebClient::offline(url, WebRequest::Kind::Text);
    return web().get_text(url, web_limits_from_settings());
}

WebRequestPtr web_post(std::string_view url, std::string body, std::string content_type) {
    emit_started(url, "post");
    if (!network_reachable()) return WebClient::offline(url, WebRequest::Kind::Post);
    return web().post(url, std::move(body), std::move(content_type), web_limits_from_settings());
}

WebRequestPtr web_get_picture(std::string_view url, int max_side) {
    emit_started(url, "picture");
    if (!network_reachable()) return WebClient::offline(url, WebRequest::Kind::Picture);
    WebLimits limits = web_limits_from_settings();
    // The caller can only tighten the setting: with 2048 configured, 512 gives 512 and 4096 stays
    // 2048. Zero or less leaves the setting alone.
    if (max_side > 0) limits.max_picture_side = std::min(limits.max_picture_side, max_side);
    return web().get_picture(url, limits);
}

// A setting other than "auto" or empty decides the answer alone. Otherwise one running,
// non-loopback interface with an IPv4 or IPv6 address is enough, which shows a local link but not
// that a given server can be reached.
bool network_reachable() {
    std::string s = settings().get_text("network_reachable", "auto");
    if (s != "auto" && !s.empty()) return settings().get_bool("network_reachable", false);
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    // An interface may have no address, so ifa_addr is tested before its family is read.
    for (ifaddrs* a = list; a && !found; a = a->ifa_next)
        found = a->ifa_addr && (a->ifa_flags & IFF_UP) && !(a->ifa_flags & IFF_LOOPBACK) &&
                (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
    freeifaddrs(list);
    return found;
}

}  // namespace engine
