/*
 * A wake signal for the builder thread: a POSIX semaphore held to one pending post on Linux and
 * BSD, and a juce::WaitableEvent elsewhere.
 */
#include "engine/BuilderWakeSignal.h"

#include <cerrno>
#include <ctime>

#if JUCE_LINUX || JUCE_BSD

BuilderWakeSignal::BuilderWakeSignal() { ::sem_init (&semaphore, 0, 0); }
BuilderWakeSignal::~BuilderWakeSignal() { ::sem_destroy (&semaphore); }

void BuilderWakeSignal::signal() noexcept
{
    // One pending wake is all the builder needs; don't let the count grow without bound.
    int value = 0;

    // Reading the value and then posting is two steps, so two threads may still post twice; that
    // costs one spurious wake.
    if (::sem_getvalue (&semaphore, &value) == 0 && value > 0)
        return;

    ::sem_post (&semaphore);
}

void BuilderWakeSignal::wait (int timeoutMilliseconds) noexcept
{
    // sem_timedwait takes an absolute CLOCK_REALTIME deadline; 1500 ms adds 1 s and 500000000 ns.
    timespec deadline {};
    ::clock_gettime (CLOCK_REALTIME, &deadline);
    deadline.tv_sec += timeoutMilliseconds / 1000;
    deadline.tv_nsec += (long) (timeoutMilliseconds % 1000) * 1000000L;

    if (deadline.tv_nsec >= 1000000000L)
    {
        deadline.tv_sec += 1;
        deadline.tv_nsec -= 1000000000L;
    }

    // An interrupted wait retries with the same deadline.
    while (::sem_timedwait (&semaphore, &deadline) != 0 && errno == EINTR)
    {
    }
}

#else

BuilderWakeSignal::BuilderWakeSignal() = default;
BuilderWakeSignal::~BuilderWakeSignal() = default;
void BuilderWakeSignal::signal() noexcept { event.signal(); }
void BuilderWakeSignal::wait (int timeoutMilliseconds) noexcept { (void) event.wait (timeoutMilliseconds); }

#endif
