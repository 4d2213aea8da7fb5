/*
 * Test code fills a map of answers keyed by path, and the HTTP library's handler threads look
 * requests up in it. One mutex therefore guards the map and both request records. The server
 * listens on its own thread from constructor to destructor, so answers can be swapped between
 * requests. The JPEG helper is independent of the server and yields bytes that can serve as a
 * body.
 */
#pragma once
// A real HTTP server on 127.0.0.1 and a free port, serving what the test puts
// in it: a body, a status and an optional delay per path. Every request path
// is recorded in arrival order.
#include <httplib.h>
#include <stb_image_write.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class LoopbackServer {
public:
    // body stays first because put(path, body) builds an Answer from that one value and leaves the
    // rest at their defaults.
    struct Answer {
        std::string body;
        int status = 200;
        int delay_ms = 0;
        std::string content_type = "text/html";
        std::string location;  // a Location header (redirects)
    };

    LoopbackServer() {
        // One request per connection, so stopping never waits out a kept-alive client.
        server_.set_keep_alive_max_count(1);
        // The path is recorded before the lookup, so requests that end in 404 are logged too.
        // req.path has no query string: "/a?x=1" is looked up as "/a".
        server_.Get("/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
            Answer a;
            bool found = false;
            {
                // The answer is copied out under the lock and the delay runs after it is released,
                // so a slow path holds up neither put() nor other requests.
                std::lock_guard lock(mutex_);
                paths_.push_back(req.path);
                if (auto it = answers_.find(req.path); it != answers_.end()) {
                    a = it->second;
                    found = true;
                }
            }
            if (a.delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(a.delay_ms));
            if (!found) {
                res.status = 404;
                res.set_content("not found", "text/plain");
                return;
            }
            res.status = a.status;
            if (!a.location.empty()) res.set_header("Location", a.location);
            res.set_content(a.body, a.content_type.c_str());
        });
        // Without a redirect, a post gets 200 "ok" even where nothing was put; a stored body or
        // delay is ignored.
        server_.Post("/(.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            paths_.push_back(req.path);
            posts_.push_back(req.body);
            // A redirect put at the path answers a post too.
            if (auto it = answers_.find(req.path); it != answers_.end() && !it->second.location.empty()) {
                res.status = it->second.status;
                res.set_header("Location", it->second.location);
                return;
            }
            res.set_content("ok", "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The wait that follows matters: a stop() before listening has begun would have no effect,
        // and the destructor's join() could then hang.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // stop() makes the listening call return, which lets join() finish.
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:PORT" (no trailing slash).
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

    void put(const std::string& path, Answer a) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(a);
    }
    // Replaces the whole answer, so an earlier status, delay or redirect at this path is gone.
    void put(const std::string& path, std::string body) { put(path, Answer{std::move(body)}); }
    void remove(const std::string& path) {
        std::lock_guard lock(mutex_);
        answers_.erase(path);
    }
    std::vector<std::string> paths() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }
    std::vector<std::string> posts() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }
    // Recorded post bodies are kept.
    void clear_paths() {
        std::lock_guard lock(mutex_);
        paths_.clear();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> paths_;
    std::vector<std::string> posts_;
};

// A JPEG of w x h pixels in one colour, encoded now (stb_image_write).
inline std::string make_jpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    // Three bytes per pixel without row padding: 2 x 2 pixels take 12 bytes.
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (std::size_t i = 0; i < px.size(); i += 3) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
    }
    std::string out;
    // The encoder may deliver its output in several pieces, so the callback appends.
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<std::size_t>(size)); },
        &out, w, h, 3, px.data(), 90);
    return out;
}

}  // namespace test_support
