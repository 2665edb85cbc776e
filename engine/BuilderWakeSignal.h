#pragma once

#include <juce_core/juce_core.h>

#if JUCE_LINUX || JUCE_BSD
 #include <semaphore.h>
#endif

/** Wakes the coefficient builder from the audio thread.

    Works like an auto-reset event, but signalling never takes a lock where the platform allows:
    on Linux it is a POSIX semaphore, whose post is a single atomic operation and a futex wake.
    Elsewhere it is juce::WaitableEvent. A few spurious wakes are harmless: the builder looks at
    its request flag after every wake.
*/
class BuilderWakeSignal
{
public:
    BuilderWakeSignal();
    ~BuilderWakeSignal();

    /** Any thread, the audio thread included. */
    void signal() noexcept;

    /** Builder thread: waits until signalled or until the time-out has passed. */
    void wait (int timeoutMilliseconds) noexcept;

private:
#if JUCE_LINUX || JUCE_BSD
    sem_t semaphore;
#else
    juce::WaitableEvent event;
#endif

    JUCE_DECLARE_NON_COPYABLE (BuilderWakeSignal)
};
