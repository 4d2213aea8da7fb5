// The replaced global allocation functions, in a file of their own: inlined into
// their callers, the compiler would see malloc's memory go to a delete. With
// VARNOK_ALLOC_SITES=1 in the environment, the allocations made between start_sites()
// and print_sites() are also traced back to their callers, to find them.
#include "bench/game/alloc_count.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace alloc_count {
namespace {
// Both totals only ever grow, so a caller measures a stretch of work by subtracting an earlier
// reading from a later one.
std::atomic<long long> g_calls{0}, g_bytes{0};

constexpr int kDepth = 10;
constexpr int kSites = 4096;
struct Site {
    void* frames[kDepth];
    int depth;
    long long calls;
};
Site g_sites[kSites];
int g_site_count = 0;
bool g_tracing = false;
// Set while this thread is tracing, so an operator new reached from inside trace() is still
// counted but does not recurse into it.
thread_local bool t_inside = false;

void trace() {
    if (!g_tracing || t_inside) return;
    t_inside = true;
    void* frames[kDepth + 2];
    // The two innermost frames belong to the counting itself and are dropped: 12 captured
    // addresses leave 10, and a stack of two or fewer records nothing.
    const int n = backtrace(frames, kDepth + 2) - 2;
    if (n > 0) {
        Site* found = nullptr;
        for (int i = 0; i < g_site_count && !found; ++i)
            if (g_sites[i].depth == n && std::memcmp(g_sites[i].frames, frames + 2, sizeof(void*) * n) == 0)
                found = &g_sites[i];
        // Once the table is full, new call stacks are dropped while known ones go on counting.
        if (!found && g_site_count < kSites) {
            found = &g_sites[g_site_count++];
            std::memcpy(found->frames, frames + 2, sizeof(void*) * n);
            found->depth = n;
        }
        if (found) ++found->calls;
    }
    t_inside = false;
}
}  // namespace

long long calls() { return g_calls.load(std::memory_order_relaxed); }
long long bytes() { return g_bytes.load(std::memory_order_relaxed); }

void start_sites() {
    const char* on = std::getenv("VARNOK_ALLOC_SITES");
    // Only the first character is tested; an unset or empty variable leaves tracing off.
    g_tracing = on && *on == '1';
    g_site_count = 0;
}

void print_sites() {
    if (!g_tracing) return;
    // Tracing stops before the sort, so nothing allocated from here on can change the table being
    // printed.
    g_tracing = false;
    std::sort(g_sites, g_sites + g_site_count, [](const Site& a, const Site& b) { return a.calls > b.calls; });
    for (int i = 0; i < g_site_count && i < 40; ++i) {
        std::fprintf(stderr, "%lld allocations from:\n", g_sites[i].calls);
        for (int f = 0; f < g_sites[i].depth; ++f) {
            Dl_info info{};
            // Subtracting the module's load base gives an offset that holds wherever it was
            // loaded: 0x7010 in a module at 0x7000 prints +0x10.
            if (dladdr(g_sites[i].frames[f], &info) && info.dli_fname)
                std::fprintf(stderr, "  %s +0x%lx\n", info.dli_fname,
                             static_cast<unsigned long>(static_cast<char*>(g_sites[i].frames[f]) -
                                                        static_cast<char*>(info.dli_fbase)));
        }
    }
}

}  // namespace alloc_count

namespace {
void note(std::size_t n) {
    alloc_count::g_calls.fetch_add(1, std::memory_order_relaxed);
    // Adds the size asked for, not what malloc rounds it up to.
    alloc_count::g_bytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
    alloc_count::trace();
}
}  // namespace

void* operator new(std::size_t n) {
    note(n);
    // malloc(0) may return null, which would be mistaken for exhausted memory, so zero asks for
    // one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
