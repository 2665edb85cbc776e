#pragma once

/** Counts the heap allocations (malloc, calloc, realloc, the aligned allocators, and so every
    operator new) that the calling thread makes while a scope is open. The program's allocator
    is replaced by one that forwards to the C library's own and counts on the way. */
class CountingAllocator
{
public:
    /** Counts this thread's allocations while it lives. */
    class Scope
    {
    public:
        Scope();
        ~Scope();

        /** Allocations made on this thread since the scope opened. */
        long count() const;

    private:
        long start;
    };

    /** Allocations made on this thread while any scope was open. */
    static long countOnThisThread();
};
