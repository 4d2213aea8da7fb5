#pragma once
// Every operator new of the program counted (bench_game replaces the global
// allocation functions), for the allocations a frame.
namespace alloc_count {
long long calls();
long long bytes();
// With VARNOK_ALLOC_SITES=1: trace the allocations from here on to their callers,
// and print the commonest (file and offset, for addr2line) to stderr.
void start_sites();
void print_sites();
}  // namespace alloc_count
