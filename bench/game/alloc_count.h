#pragma once
// Every operator new of the program counted (bench_game replaces the global
// allocation functions), for the allocations a frame.
namespace alloc_count {
long long calls();
long long bytes();
}  // namespace alloc_count
