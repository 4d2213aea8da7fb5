/*
 * Turns the command line into an Options value, or into nullopt with a one-line reason in `error`.
 * The loop handles one flag at a time through two local helpers, one that takes the next argument
 * as text and one that also parses and range-checks it. Rules that involve several flags wait
 * until after the loop, so the order of flags on the command line does not matter to them.
 */
#include <charconv>
#include <cmath>
#include <cstring>

#include "app/shell.h"

namespace app {
namespace {

// Whole-number parser: the entire text must be consumed, so "12x", "+3", " 3" and an empty value
// fail, and so does a number too large for T. A minus sign fails for unsigned types, which is how
// --seed refuses "-1".
template <class T>
bool parse_value(const char* s, T& out) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end;
}

// Overload chosen for doubles. strtod also accepts "inf" and "nan", so callers have to bound the
// result; `end != s` refuses the empty string, where nothing was read yet *end is already '\0'.
bool parse_value(const char* s, double& out) {
    char* end = nullptr;
    out = std::strtod(s, &end);
    return end && *end == '\0' && end != s;
}

// Flags whose value is kept as given.
std::string Options::*text_flag(const std::string& flag) {
    // Pairs a flag with the Options member it fills; a new plain-text flag needs just a row here,
    // as parse_options stores through the returned member pointer.
    static const std::pair<const char*, std::string Options::*> kFlags[] = {
        {"--scene", &Options::scene},   {"--profile", &Options::profile},       {"--script", &Options::script},
        {"--events", &Options::events}, {"--screenshot", &Options::screenshot}, {"--content", &Options::content},
        {"--render-stats", &Options::render_stats},
    };
    for (auto& [name, member] : kFlags)
        if (flag == name) return member;
    return nullptr;
}

}  // namespace

std::optional<Options> parse_options(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char*& out) {
            // A following flag is not a value: "--level --seed 3" lacks the level.
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
                error = a + " needs a value";
                return false;
            }
            // Advances the loop's own index, so the value is not read again as a flag. A single
            // leading dash does pass as a value: "--level -1" gets this far and is refused by the
            // range check.
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        // A numeric value that must also pass `valid`.
        auto number = [&](auto& out, auto valid, const char* what) {
            if (!value(v)) return false;
            // Parsing comes first: `valid` looks at `out` only once it holds a complete number.
            if (!parse_value(v, out) || !valid(out)) {
                error = a + " takes " + what + ", not '" + std::string(v) + "'";
                return false;
            }
            return true;
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--render-baseline") {
            o.render_baseline = true;
        } else if (a == "--no-shadows") {
            o.no_shadows = true;
        } else if (a == "--no-lod") {
            o.no_lod = true;
        } else if (a == "--no-fxaa") {
            o.no_fxaa = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--step-times") {
            o.step_times = true;
        } else if (a == "--texture-memory") {
            o.texture_memory = true;
        } else if (a == "--level") {
            int n = 0;
            static const std::string levels_text = "a level from 1 to " + std::to_string(kLevelCount);
            if (!number(n, [](int x) { return x >= 1 && x <= kLevelCount; }, levels_text.c_str())) return std::nullopt;
            o.level = n;
        } else if (a == "--levels") {
            if (!value(v)) return std::nullopt;
            const std::string range = v;
            const auto dash = range.find('-');
            int first = 0, last = 0;
            // Splits at the first dash: "3-7" gives 3 and 7. "-3-7" leaves an empty first half and
            // "3--7" gives a last of -7, so both are refused.
            if (dash == std::string::npos || !parse_value(range.substr(0, dash).c_str(), first) ||
                !parse_value(range.substr(dash + 1).c_str(), last) || first < 1 || last < first ||
                last > kLevelCount) {
                error = "--levels takes A-B with 1 <= A <= B <= " + std::to_string(kLevelCount) + ", not '" + range + "'";
                return std::nullopt;
            }
            o.levels = std::pair{first, last};
        } else if (a == "--seed") {
            std::uint64_t n = 0;
            if (!number(n, [](std::uint64_t) { return true; }, "a whole number")) return std::nullopt;
            o.seed = n;
        } else if (a == "--frames") {
            long long n = 0;
            if (!number(n, [](long long x) { return x >= 0; }, "a whole number of frames")) return std::nullopt;
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            // isfinite is needed because "inf" parses and is not below 0.
            if (!number(s, [](double x) { return std::isfinite(x) && x >= 0; }, "a number of seconds"))
                return std::nullopt;
            o.seconds = s;
        } else if (a == "--frame-time") {
            double s = 0;
            // Below a tenth of a millisecond a frame time is a typo, and rounds to 0 as a float.
            if (!number(s, [](double x) { return x >= 1e-4 && x <= 1; }, "seconds per frame in [0.0001, 1]"))
                return std::nullopt;
            o.frame_time = static_cast<float>(s);
        } else if (auto text = text_flag(a)) {
            if (!value(v)) return std::nullopt;
            o.*text = v;
        } else if (a == "--set") {
            if (!value(v)) return std::nullopt;
            std::string kv = v;
            auto eq = kv.find('=');
            // Splits at the first '=', so "a=b=c" sets a to "b=c" and "a=" sets it to empty text;
            // an empty key is refused.
            if (eq == std::string::npos || eq == 0) {
                error = "--set takes key=value, not '" + kv + "'";
                return std::nullopt;
            }
            o.settings.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else if (a == "--help" || a == "-h") {
            // main() compares against this exact text to print the usage.
            error = "help";
            return std::nullopt;
        } else {
            error = "unknown argument '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    if (o.frames && o.seconds) {
        error = "give --frames or --seconds, not both";
        return std::nullopt;
    }
    if (o.levels && o.level) {
        error = "give --level or --levels, not both";
        return std::nullopt;
    }
    if (o.levels && !o.autoplay) {
        error = "--levels is for the autoplay bot (add --autoplay)";
        return std::nullopt;
    }
    // Checked after the loop because --frame-time may follow --seconds. At 0.02 s a frame, 60
    // seconds come to about 3000 frames.
    if (o.seconds && *o.seconds / o.frame_time > kMaxRunFrames) {
        error = "--seconds asks for more than " + std::to_string(static_cast<long long>(kMaxRunFrames)) + " frames";
        return std::nullopt;
    }
    if ((!o.render_stats.empty() || o.render_baseline || o.no_shadows || o.no_lod || o.no_fxaa) && o.headless) {
        error = "--render-stats, --render-baseline, --no-shadows, --no-lod and --no-fxaa need the desktop shell "
                "(drop --headless)";
        return std::nullopt;
    }
    if (!o.screenshot.empty() && o.headless) {
        error = "--screenshot needs the desktop shell (drop --headless)";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
