// A seeded mutation run for the fuzz targets where libFuzzer is not available
// (the GCC builds): it replays the committed corpus through the target's
// LLVMFuzzerTestOneInput, then feeds it a fixed number of mutated inputs made from
// that corpus by a seeded generator. There is no coverage feedback; under the
// sanitizer build every input still runs under ASan and UBSan, and any crash
// leaves the input that caused it in the working folder.
//   mutate_NAME CORPUS_DIR [--runs N] [--seed S] [--max-len BYTES] [--dump DIR]
// --dump writes every mutated input to DIR, to see what a seed feeds the target.
#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define VARNOK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNOK_SANITIZED 1
#endif
#endif
#ifdef VARNOK_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::string;

// The input being run, kept where a crash handler can write it out.
Bytes g_current;
char g_crash_path[512];
volatile std::sig_atomic_t g_saved = 0;

void save_current() {
    if (g_saved) return;
    g_saved = 1;
    int fd = ::open(g_crash_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        std::size_t done = 0;
        while (done < g_current.size()) {
            auto n = ::write(fd, g_current.data() + done, g_current.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    const char head[] = "mutation run: the crashing input is in ";
    (void)!::write(2, head, sizeof head - 1);
    (void)!::write(2, g_crash_path, std::strlen(g_crash_path));
    (void)!::write(2, "\n", 1);
}

extern "C" void on_signal(int sig) {
    save_current();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// splitmix64: the same sequence on every platform and standard library, so a
// seed names the same run everywhere.
struct Rng {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t n) { return n ? static_cast<std::size_t>(next() % n) : 0; }
    bool one_in(std::size_t n) { return below(n) == 0; }
};

// Tokens of the formats the targets read (JSON scenes and answers, XML language
// files, the server's comma lists), and the numbers that break naive readers.
const char* const k_tokens[] = {
    "{", "}", "[", "]", ":", ",", "\"", "\"\"", "{}", "[]", "null", "true", "false",
    "\\", "\\u0000", "\\ud800", "\\\"", "\n", "\r\n", "\t", " ",
    "<", ">", "</", "/>", "=", "'", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<!--", "-->",
    "<![CDATA[", "]]>", "&amp;", "&#0;", "&#x10FFFF;", "&lt;", "<!DOCTYPE a [<!ENTITY e \"x\">]>",
    "http://", "https://", "market://details?id=", "?id=", "-", "&", "%00", "%",
};
const char* const k_numbers[] = {
    "0", "-0", "1", "-1", "255", "256", "65535", "2147483647", "2147483648", "-2147483649",
    "4294967296", "9223372036854775807", "18446744073709551616", "1e308", "1e309", "-1e309",
    "1e-400", "0.0000001", "NaN", "Infinity", "3.4e38", "1.5",
};

// Strings the corpus itself names: JSON keys and values, XML tag and attribute
// names. Mutations put them back in other places, which reaches checks that
// random bytes seldom do.
std::vector<Bytes> harvest(const std::vector<Bytes>& corpus) {
    std::set<Bytes> found;
    for (auto& text : corpus) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '"') {
                auto end = text.find('"', i + 1);
                if (end != Bytes::npos && end - i <= 40) found.insert(text.substr(i, end - i + 1));
            } else if (text[i] == '<') {
                std::size_t j = i + 1;
                if (j < text.size() && text[j] == '/') ++j;
                std::size_t k = j;
                while (k < text.size() && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_')) ++k;
                if (k > j && k - i <= 40) found.insert(text.substr(i, k - i));
            } else if (text[i] == '=') {
                std::size_t j = i;
                while (j > 0 && std::isalnum(static_cast<unsigned char>(text[j - 1]))) --j;
                if (j < i && i - j <= 40) found.insert(text.substr(j, i - j + 1));
            }
        }
    }
    return {found.begin(), found.end()};
}

using Span = std::pair<std::size_t, std::size_t>;  // [begin, end)

// Where an input's quoted strings and bracketed elements are, read as JSON: the
// structural mutations pick from these so they keep the input well formed.
struct Shape {
    std::vector<Span> strings;   // with their quotes
    std::vector<Span> values;    // strings that are not keys
    std::vector<Span> elements;  // {...} and [...], the outermost included
    std::vector<Span> items;     // elements that are an array's items
    bool balanced = true;

    static Shape of(const Bytes& b) {
        Shape shape;
        std::vector<std::size_t> open;
        for (std::size_t i = 0; i < b.size(); ++i) {
            char c = b[i];
            if (c == '"') {
                auto begin = i;
                for (++i; i < b.size() && b[i] != '"'; ++i)
                    if (b[i] == '\\') ++i;
                if (i >= b.size()) {
                    shape.balanced = false;
                    break;
                }
                shape.strings.push_back({begin, i + 1});
                auto next = b.find_first_not_of(" \n\t\r", i + 1);
                if (next == Bytes::npos || b[next] != ':') shape.values.push_back({begin, i + 1});
            } else if (c == '{' || c == '[') {
                open.push_back(i);
            } else if (c == '}' || c == ']') {
                if (open.empty() || (b[open.back()] == '{') != (c == '}')) {
                    shape.balanced = false;
                    open.clear();
                    continue;
                }
                shape.elements.push_back({open.back(), i + 1});
                auto before = open.back() == 0 ? Bytes::npos : b.find_last_not_of(" \n\t\r", open.back() - 1);
                if (before != Bytes::npos && (b[before] == '[' || b[before] == ','))
                    shape.items.push_back({open.back(), i + 1});
                open.pop_back();
            }
        }
        if (!open.empty()) shape.balanced = false;
        return shape;
    }
};

struct Mutator {
    Rng rng;
    const std::vector<Bytes>& dictionary;
    const std::vector<Bytes>& pool;
    std::size_t max_len;

    std::size_t pos(const Bytes& b) { return rng.below(b.size() + 1); }

    const Bytes& token() {
        static const std::vector<Bytes> fixed = [] {
            std::vector<Bytes> all(std::begin(k_tokens), std::end(k_tokens));
            all.insert(all.end(), std::begin(k_numbers), std::end(k_numbers));
            return all;
        }();
        if (!dictionary.empty() && rng.one_in(2)) return dictionary[rng.below(dictionary.size())];
        return fixed[rng.below(fixed.size())];
    }

    // Changes that keep JSON (and mostly XML) well formed, so the input gets past
    // the parser to the code that builds from it.
    bool mutate_structure(Bytes& b) {
        static const char* const values[] = {"null", "true", "false", "[]", "{}", "\"\"", "[1, 2, 3]", "{\"\": 0}",
                                             "[[[[[[[[]]]]]]]]", "\"\\u0000\"", "\"../../x\"", "-1", "1e39"};
        auto shape = Shape::of(b);
        auto pick = [&](const std::vector<Span>& spans) { return spans[rng.below(spans.size())]; };
        switch (rng.below(5)) {
            case 0: {  // another string in a string's place
                if (shape.strings.empty()) return false;
                auto [at, end] = pick(shape.strings);
                Bytes t = dictionary.empty() || rng.one_in(4) ? Bytes("\"") + token() + "\"" : dictionary[rng.below(dictionary.size())];
                b.replace(at, end - at, t);
                return true;
            }
            case 1: {  // an array's item written twice
                if (shape.items.empty()) return false;
                auto [at, end] = pick(shape.items);
                b.insert(end, ", " + b.substr(at, end - at));
                return true;
            }
            case 2: {  // an array's item removed with its comma
                if (shape.items.empty()) return false;
                auto [at, end] = pick(shape.items);
                auto after = b.find_first_not_of(" \n\t\r", end);
                auto before = b.find_last_not_of(" \n\t\r", at == 0 ? 0 : at - 1);
                if (after != Bytes::npos && b[after] == ',') end = after + 1;
                else if (before != Bytes::npos && b[before] == ',') at = before;
                b.erase(at, end - at);
                return true;
            }
            case 3: {  // an element of another input in this one's element's place
                auto& other = pool[rng.below(pool.size())];
                auto other_shape = Shape::of(other);
                if (shape.elements.empty() || other_shape.elements.empty()) return false;
                auto [at, end] = pick(shape.elements);
                auto [oat, oend] = pick(other_shape.elements);
                b.replace(at, end - at, other.substr(oat, oend - oat));
                return true;
            }
            default: {  // a plain value where a value stood
                auto& spans = rng.one_in(2) ? shape.elements : shape.values;
                if (spans.empty()) return false;
                auto [at, end] = pick(spans);
                b.replace(at, end - at, rng.one_in(3) ? k_numbers[rng.below(std::size(k_numbers))] : values[rng.below(std::size(values))]);
                return true;
            }
        }
    }

    void mutate_once(Bytes& b) {
        if (!rng.one_in(4) && mutate_structure(b)) return;
        switch (rng.below(10)) {
            case 0:  // flip a bit
                if (!b.empty()) b[rng.below(b.size())] ^= static_cast<char>(1u << rng.below(8));
                break;
            case 1: {  // one byte set to a random or a boundary value
                static const unsigned char edge[] = {0x00, 0x01, 0x7f, 0x80, 0xff, 0xc0, 0xe0, 0xf0, 0xf4, 0xfe};
                if (!b.empty())
                    b[rng.below(b.size())] = static_cast<char>(rng.one_in(2) ? edge[rng.below(sizeof edge)] : rng.below(256));
                break;
            }
            case 2: {  // insert random bytes
                Bytes add(1 + rng.below(8), '\0');
                for (auto& c : add) c = static_cast<char>(rng.below(256));
                b.insert(pos(b), add);
                break;
            }
            case 3: {  // delete a run
                if (b.empty()) break;
                auto at = rng.below(b.size());
                b.erase(at, 1 + rng.below(std::min<std::size_t>(b.size() - at, 64)));
                break;
            }
            case 4: {  // copy a run of the input elsewhere in it
                if (b.empty()) break;
                auto at = rng.below(b.size());
                auto piece = b.substr(at, 1 + rng.below(std::min<std::size_t>(b.size() - at, 128)));
                b.insert(pos(b), piece);
                break;
            }
            case 5: {  // splice: this input's head, another's tail
                auto& other = pool[rng.below(pool.size())];
                b = b.substr(0, pos(b)) + other.substr(rng.below(other.size() + 1));
                break;
            }
            case 6:  // insert a token
                b.insert(pos(b), token());
                break;
            case 7: {  // overwrite a run with a token
                auto& t = token();
                auto at = pos(b);
                b.replace(at, std::min(t.size(), b.size() - at), t);
                break;
            }
            case 8: {  // a number becomes a boundary number
                auto at = b.find_first_of("-0123456789", pos(b));
                if (at == Bytes::npos) at = b.find_first_of("-0123456789");
                if (at == Bytes::npos) break;
                auto end = b.find_first_not_of("-+.eE0123456789", at);
                b.replace(at, (end == Bytes::npos ? b.size() : end) - at, k_numbers[rng.below(std::size(k_numbers))]);
                break;
            }
            default:  // cut it short
                b.resize(pos(b));
                break;
        }
    }

    Bytes make(const Bytes& base) {
        Bytes b = base;
        for (std::size_t n = 1 + rng.below(rng.one_in(2) ? 2 : 6); n > 0; --n) mutate_once(b);
        if (b.size() > max_len) b.resize(max_len);
        return b;
    }
};

void run_one(const Bytes& input) {
    g_current = input;
    // The target sees exactly these bytes in a block of their own size, so ASan
    // catches a read one past the end.
    std::vector<std::uint8_t> copy(input.begin(), input.end());
    LLVMFuzzerTestOneInput(copy.empty() ? nullptr : copy.data(), copy.size());
}

int usage() {
    std::fprintf(stderr, "usage: mutate_NAME CORPUS_DIR [--runs N] [--seed S] [--max-len BYTES] [--dump DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::filesystem::path corpus_dir = argv[1];
    unsigned long long runs = 2000, seed = 1, max_len = 0;
    std::filesystem::path dump;
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--dump") {
            dump = argv[++i];
            continue;
        }
        char* end = nullptr;
        auto value = std::strtoull(argv[++i], &end, 10);
        if (!end || *end) return usage();
        if (arg == "--runs") runs = value;
        else if (arg == "--seed") seed = value;
        else if (arg == "--max-len") max_len = value;
        else return usage();
    }

    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(corpus_dir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    if (ec || files.empty()) {
        std::fprintf(stderr, "mutation run: no corpus in %s\n", corpus_dir.c_str());
        return 2;
    }
    std::sort(files.begin(), files.end());
    std::vector<Bytes> corpus;
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::size_t largest = 0;
    for (auto& c : corpus) largest = std::max(largest, c.size());
    if (max_len == 0) max_len = std::max<std::size_t>(4096, 2 * largest);

    auto name = std::filesystem::path(argv[0]).filename().string();
    std::snprintf(g_crash_path, sizeof g_crash_path, "crash-%s-seed%llu", name.c_str(), seed);
#ifdef VARNOK_SANITIZED
    __sanitizer_set_death_callback(save_current);
#else
    // Under the sanitizers their own handlers report these.
    std::signal(SIGSEGV, on_signal);
    std::signal(SIGBUS, on_signal);
    std::signal(SIGFPE, on_signal);
#endif
    std::signal(SIGABRT, on_signal);
    std::signal(SIGILL, on_signal);  // __builtin_trap in a target's own checks

    for (auto& input : corpus) run_one(input);

    // Mutants join the pool now and then, so later runs stack changes deeper than
    // one round of mutations makes; the pool keeps its size bounded.
    std::vector<Bytes> pool = corpus;
    auto dictionary = harvest(corpus);
    Mutator mutator{Rng{seed}, dictionary, pool, static_cast<std::size_t>(std::min<unsigned long long>(max_len, SIZE_MAX))};
    std::size_t longest = 0;
    for (unsigned long long i = 0; i < runs; ++i) {
        auto input = mutator.make(pool[mutator.rng.below(pool.size())]);
        longest = std::max(longest, input.size());
        if (!dump.empty()) std::ofstream(dump / std::to_string(i), std::ios::binary) << input;
        run_one(input);
        // Well-formed mutants breed: a broken one mostly stops at the parser.
        if (mutator.rng.one_in(8) && Shape::of(input).balanced) {
            if (pool.size() < corpus.size() + 256) pool.push_back(std::move(input));
            else pool[corpus.size() + mutator.rng.below(256)] = std::move(input);
        }
    }
    std::printf("%s: %zu corpus inputs replayed, %llu mutated inputs (seed %llu, up to %zu bytes, %zu dictionary tokens), no crash\n",
                name.c_str(), corpus.size(), runs, seed, longest, dictionary.size() + std::size(k_tokens) + std::size(k_numbers));
    return 0;
}
