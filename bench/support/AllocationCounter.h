#pragma once

#include <cstddef>

// Allocations made by the whole program so far: a benchmark linking bench_allocation_counter counts
// every operator new, so a frame that allocates shows in its figures.
size_t AllocationCount();
