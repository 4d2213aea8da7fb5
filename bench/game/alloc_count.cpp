// The replaced global allocation functions, in a file of their own: inlined into
// their callers, the compiler would see malloc's memory go to a delete.
#include "bench/game/alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace alloc_count {
namespace {
std::atomic<long long> g_calls{0}, g_bytes{0};
}  // namespace
long long calls() { return g_calls.load(std::memory_order_relaxed); }
long long bytes() { return g_bytes.load(std::memory_order_relaxed); }
}  // namespace alloc_count

namespace {
void note(std::size_t n) {
    alloc_count::g_calls.fetch_add(1, std::memory_order_relaxed);
    alloc_count::g_bytes.fetch_add(static_cast<long long>(n), std::memory_order_relaxed);
}
}  // namespace

void* operator new(std::size_t n) {
    note(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
