/*
 * Replaces the C library's allocation and free entry points with versions that count on the
 * calling thread and then forward to glibc's internal `__libc_` functions. The per-thread totals
 * only ever grow. A Scope records them when it opens, switches counting on, and reports the
 * difference. Because the switch is one flag per thread, closing any scope stops counting for
 * every scope still open on that thread.
 */
#include "CountingAllocator.h"

#include <cstddef>
#include <cstdlib>

extern "C"
{
    // The replacements call these internal names so that forwarding never lands back in the
    // replacements themselves.
    void* __libc_malloc (size_t size);
    void* __libc_calloc (size_t count, size_t size);
    void* __libc_realloc (void* pointer, size_t size);
    void __libc_free (void* pointer);
    void* __libc_memalign (size_t alignment, size_t size);
}

namespace
{
// Initial-exec thread-locals of the executable itself: reading them never allocates.
thread_local bool counting = false;
// Never reset: if 10 allocations were counted before a scope opens and 13 by the time `count()` is
// called, it reports 3.
thread_local long allocations = 0;
thread_local long releases = 0;

void noteAllocation() noexcept
{
    if (counting)
        ++allocations;
}

void noteFree (void* pointer) noexcept
{
    // Freeing a null pointer releases nothing, so it is not counted.
    if (counting && pointer != nullptr)
        ++releases;
}
} // namespace

// Snapshot the totals first, then start counting, so the scope's own work is not included.
CountingAllocator::Scope::Scope() : start (allocations), freesAtStart (releases) { counting = true; }
CountingAllocator::Scope::~Scope() { counting = false; }
long CountingAllocator::Scope::count() const { return allocations - start; }
long CountingAllocator::Scope::frees() const { return releases - freesAtStart; }
long CountingAllocator::countOnThisThread() { return allocations; }

// glibc lets a program replace its allocator by defining these; everything, operator new
// included, then comes through here.
extern "C"
{
    void* malloc (size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size) noexcept
    {
        // Each realloc counts as one allocation whatever its arguments, and never as a free.
        noteAllocation();
        return __libc_realloc (pointer, size);
    }

    void free (void* pointer) noexcept
    {
        noteFree (pointer);
        __libc_free (pointer);
    }

    void* memalign (size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        // Served by memalign, so it counts exactly as memalign does.
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        // Returns 0 on success, or when a zero-size request yields null; any other null result
        // returns 12.
        return *result != nullptr || size == 0 ? 0 : 12; // ENOMEM
    }
}
