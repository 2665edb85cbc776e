/*
 * Interposes seven pthread lock, condition-wait and semaphore-wait functions. Each call is counted
 * on the calling thread while a Scope is open and then forwarded to the next definition of the
 * same name. A call is counted on entry, so an uncontended lock that never actually blocks still
 * adds one. Scopes work as in the allocator counter: they snapshot a running total, and closing
 * any scope turns off counting for its thread.
 */
#include "CountingLocks.h"

#include <dlfcn.h>
#include <pthread.h>
#include <semaphore.h>

namespace
{
thread_local bool counting = false;
thread_local long waits = 0;

void noteWait() noexcept
{
    if (counting)
        ++waits;
}

template <typename Function>
Function next (const char* name) noexcept
{
    // `RTLD_NEXT` looks the name up in the objects loaded after this one, which finds the C
    // library's version rather than the wrapper defined below.
    return reinterpret_cast<Function> (::dlsym (RTLD_NEXT, name));
}

using MutexFn = int (*) (pthread_mutex_t*);
using RwFn = int (*) (pthread_rwlock_t*);
using CondWaitFn = int (*) (pthread_cond_t*, pthread_mutex_t*);
using CondTimedWaitFn = int (*) (pthread_cond_t*, pthread_mutex_t*, const timespec*);
using SemFn = int (*) (sem_t*);
using SemTimedFn = int (*) (sem_t*, const timespec*);

// Looked up before main, so that the lookups' own allocations and locks happen outside any scope.
const MutexFn realMutexLock = next<MutexFn> ("pthread_mutex_lock");
const RwFn realReadLock = next<RwFn> ("pthread_rwlock_rdlock");
const RwFn realWriteLock = next<RwFn> ("pthread_rwlock_wrlock");
const CondWaitFn realCondWait = next<CondWaitFn> ("pthread_cond_wait");
const CondTimedWaitFn realCondTimedWait = next<CondTimedWaitFn> ("pthread_cond_timedwait");
const SemFn realSemWait = next<SemFn> ("sem_wait");
const SemTimedFn realSemTimedWait = next<SemTimedFn> ("sem_timedwait");
} // namespace

// Takes the snapshot before enabling counting, so `count()` starts at zero.
CountingLocks::Scope::Scope() : start (waits) { counting = true; }
CountingLocks::Scope::~Scope() { counting = false; }
// A difference from the snapshot: with 4 waits counted at opening and 6 now, this returns 2.
long CountingLocks::Scope::count() const { return waits - start; }

extern "C"
{
    // Counted before forwarding, so a call that returns an error is still counted.
    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        noteWait();
        return realMutexLock (mutex);
    }

    int pthread_rwlock_rdlock (pthread_rwlock_t* lock)
    {
        noteWait();
        return realReadLock (lock);
    }

    int pthread_rwlock_wrlock (pthread_rwlock_t* lock)
    {
        noteWait();
        return realWriteLock (lock);
    }

    int pthread_cond_wait (pthread_cond_t* condition, pthread_mutex_t* mutex)
    {
        noteWait();
        // This counts only the wait itself. Re-acquiring the mutex inside the real call does not
        // go back through the wrapper above.
        return realCondWait (condition, mutex);
    }

    int pthread_cond_timedwait (pthread_cond_t* condition, pthread_mutex_t* mutex, const timespec* deadline)
    {
        noteWait();
        return realCondTimedWait (condition, mutex, deadline);
    }

    int sem_wait (sem_t* semaphore)
    {
        noteWait();
        return realSemWait (semaphore);
    }

    int sem_timedwait (sem_t* semaphore, const timespec* deadline)
    {
        noteWait();
        return realSemTimedWait (semaphore, deadline);
    }
}
