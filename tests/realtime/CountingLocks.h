#pragma once

/** Counts the blocking waits (mutex and read-write locks, condition variables, semaphores) that
    the calling thread enters while a scope is open. The program's pthread and semaphore entry
    points are replaced by ones that forward to the C library's own and count on the way. */
class CountingLocks
{
public:
    class Scope
    {
    public:
        Scope();
        ~Scope();

        /** Blocking waits entered on this thread since the scope opened. */
        long count() const;

    private:
        long start;
    };
};
