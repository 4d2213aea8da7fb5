#include "engine/core/routine.h"

#include <mutex>
#include <new>
#include <vector>

namespace engine::detail {

namespace {

// The address sanitizer must see each frame as its own allocation to catch a
// use after free, so its builds take frames from the heap.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kLine = 64;
constexpr std::size_t kClasses = 8;  // up to 512 bytes; bigger frames come from the heap
constexpr std::size_t kBlockBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kClasses] = {};
    char* next = nullptr;
    std::size_t left = 0;
};
thread_local Pool t_pool;

// Blocks are never given back: a frame may be freed on another thread than the
// one whose pool it came from, and joins that thread's free lists.
char* new_block() {
    static std::mutex mutex;
    static auto* blocks = new std::vector<void*>;  // keeps them reachable to the leak checker
    void* b = ::operator new(kBlockBytes, std::align_val_t(kLine));
    std::lock_guard lock(mutex);
    blocks->push_back(b);
    return static_cast<char*>(b);
}

std::size_t size_class(std::size_t bytes) { return (bytes + kLine - 1) / kLine; }

}  // namespace

void* routine_alloc(std::size_t bytes) {
    std::size_t c = size_class(bytes);
    if (!kPooled || c == 0 || c > kClasses) return ::operator new(bytes);
    Pool& pool = t_pool;
    if (FreeBlock* f = pool.free[c - 1]) {
        pool.free[c - 1] = f->next;
        return f;
    }
    std::size_t size = c * kLine;
    if (pool.left < size) {
        pool.next = new_block();
        pool.left = kBlockBytes;
    }
    void* p = pool.next;
    pool.next += size;
    pool.left -= size;
    return p;
}

void routine_free(void* p, std::size_t bytes) noexcept {
    if (!p) return;
    std::size_t c = size_class(bytes);
    if (!kPooled || c == 0 || c > kClasses) {
        ::operator delete(p);
        return;
    }
    Pool& pool = t_pool;
    auto* f = static_cast<FreeBlock*>(p);
    f->next = pool.free[c - 1];
    pool.free[c - 1] = f;
}

}  // namespace engine::detail
