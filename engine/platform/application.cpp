/*
 * Answers questions about the running program and hands web links to the system. open_url first
 * checks the text, then whether launching is enabled, and only then starts the set program or
 * calls SDL. Whatever the outcome, a request made while a world exists ends in one "url" event.
 */
#include "engine/platform/application.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"

// POSIX leaves this declaration to the program; spawn passes it on so that the launcher gets our
// environment.
extern char** environ;

namespace engine {
namespace {

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
               // tolower is undefined for negative values, which a plain char can hold, hence the
               // casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Only web links with a host, and nothing a launcher could read as more than one argument.
bool is_web_link(std::string_view url) {
    std::size_t scheme = starts_with_nocase(url, "http://") ? 7 : starts_with_nocase(url, "https://") ? 8 : 0;
    if (scheme == 0 || url.size() == scheme || url[scheme] == '/') return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Unsigned, so bytes of 0x80 and above do not turn negative and count as control
        // characters.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

// Looks the program up in PATH and starts it without waiting. True means only that it started; its
// exit status is never read.
bool spawn(const std::string& program, const std::string& url) {
    // argv takes writable, null-terminated text, so both strings are copied.
    std::vector<char> prog(program.begin(), program.end()), arg(url.begin(), url.end());
    prog.push_back('\0');
    arg.push_back('\0');
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.data(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        // posix_spawnp returns the error number itself, so errno is not used here.
        log("open_url: cannot start " + program + ": " + std::strerror(rc));
        return false;
    }
    // Reap the launcher when it exits; nobody waits for its answer.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace

std::string_view platform_kind_name(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Desktop: return "desktop";
        case PlatformKind::Headless: return "headless";
        case PlatformKind::Android: return "android";
    }
    return "desktop";
}

std::string Application::package_identifier() const { return settings().get_text("package_identifier"); }

// The engine:: prefix is needed; without it the method would call itself.
bool Application::is_debug_build() const { return engine::is_debug_build(); }

bool Application::url_launcher_enabled() const {
    return platform_ != PlatformKind::Headless && settings().get_bool("open_url_enabled", true);
}

bool Application::open_url(std::string_view url) {
    std::string link(url);
    bool opened = false;
    if (!is_web_link(url)) {
        log("open_url: refused '" + link + "' (only http and https links are opened)");
    } else if (url_launcher_enabled()) {
        if (!launcher_.empty()) {
            opened = spawn(launcher_, link);
        } else {
            opened = SDL_OpenURL(link.c_str()) == 0;
            if (!opened) log("open_url: cannot open '" + link + "': " + SDL_GetError());
        }
    }
    // Refused links and those stopped by a disabled launcher get here too, with opened still
    // false.
    if (World::exists())
        World::current().emit_with("url", [&]() -> nlohmann::json { return {{"url", link}, {"opened", opened}}; });
    return opened;
}

Application& application() {
    static Application app;
    return app;
}

}  // namespace engine
