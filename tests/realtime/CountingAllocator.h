#pragma once

/** Counts the heap allocations (malloc, calloc, realloc, the aligned allocators, and so every
    operator new) and the frees of a block (free, and so every operator delete) that the calling
    thread makes while a scope is open. The program's allocator is replaced by one that forwards
    to the C library's own and counts on the way. */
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

        /** Blocks freed on this thread since the scope opened. */
        long frees() const;

    private:
        long start, freesAtStart;
    };

    /** Allocations made on this thread while any scope was open. */
    static long countOnThisThread();
};
