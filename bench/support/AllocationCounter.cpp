/*
 * Replaces the global operator new and delete with versions built on malloc and free, counting
 * each call to new or new[] in one program-wide total that is never reset. Callers compare two
 * readings.
 */
#include "bench/support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
size_t g_allocations = 0;
}

size_t AllocationCount() { return g_allocations; }

void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc(0) may return null, which would be taken for a failure here, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC pairs a sized delete with the default operator new it cannot see is replaced.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
