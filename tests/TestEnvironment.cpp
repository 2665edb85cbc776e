/*
 * Gives each test program a throwaway home folder and a guard against hangs.
 * TemporaryApplicationDataFolder saves HOME and XDG_CONFIG_HOME and points both at a new temporary
 * folder that has a .config child. Its destructor puts the saved values back before deleting that
 * folder. HangWatchdog runs a thread that waits on an event for the timeout. Its destructor
 * signals the event and stops the thread; if the wait runs out first, the thread ends the whole
 * process with status 1.
 */
#include "TestEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{
// An unset variable reads as an empty string, which writeEnvironment later treats as "unset".
juce::String readEnvironment (const char* name)
{
    const auto* value = std::getenv (name);
    return value != nullptr ? juce::String (value) : juce::String();
}

void writeEnvironment (const char* name, const juce::String& value)
{
    // An empty value unsets the variable, so a variable that was absent at the start is removed
    // again on restore rather than left set to nothing.
    if (value.isEmpty())
        ::unsetenv (name);
    else
        ::setenv (name, value.toRawUTF8(), 1);
}
} // namespace

TemporaryApplicationDataFolder::TemporaryApplicationDataFolder()
    : previousHome (readEnvironment ("HOME")), previousConfigHome (readEnvironment ("XDG_CONFIG_HOME"))
{
    // The process id keeps test programs that start side by side (ctest -j) out of each other's
    // folders: a name that is merely free when looked at can be taken by both.
    home = juce::File::getSpecialLocation (juce::File::tempDirectory)
               .getNonexistentChildFile ("quorvel-test-home-" + juce::String ((int) ::getpid()), {}, false);
    // The .config child is created so XDG_CONFIG_HOME names a folder that exists.
    home.createDirectory();
    home.getChildFile (".config").createDirectory();

    writeEnvironment ("HOME", home.getFullPathName());
    writeEnvironment ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName());
}

TemporaryApplicationDataFolder::~TemporaryApplicationDataFolder()
{
    writeEnvironment ("HOME", previousHome);
    writeEnvironment ("XDG_CONFIG_HOME", previousConfigHome);
    home.deleteRecursively();
}

juce::File TemporaryApplicationDataFolder::getApplicationDataFolder()
{
    // This asks JUCE on each call, so the result follows whatever HOME and XDG_CONFIG_HOME hold at
    // that moment.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}

namespace
{
class WatchdogThread : public juce::Thread
{
public:
    WatchdogThread (const juce::String& w, int t) : juce::Thread ("watchdog"), what (w), timeoutMs (t) {}

    void run() override
    {
        // The wait returns true when the destructor signals before the timeout, and the thread
        // then simply ends.
        if (finished.wait (timeoutMs))
            return;

        std::fprintf (stderr, "%s: still running after %d ms; it never ends\n", what.toRawUTF8(), timeoutMs);
        std::fflush (stderr);
        // _Exit ends the process at once without destructors or atexit handlers, so a stuck thread
        // cannot hold up the exit. The fflush above is needed because _Exit does not flush stdio.
        std::_Exit (1);
    }

    juce::WaitableEvent finished;

private:
    const juce::String what;
    const int timeoutMs;
};
} // namespace

HangWatchdog::HangWatchdog (const juce::String& what, int timeoutMs) :
    thread (std::make_unique<WatchdogThread> (what, timeoutMs))
{
    thread->startThread();
}

HangWatchdog::~HangWatchdog()
{
    // Signalling first lets run() leave its wait at once, so stopThread need not wait out the
    // timeout. The cast is needed because the member is held as a plain juce::Thread.
    static_cast<WatchdogThread*> (thread.get())->finished.signal();
    thread->stopThread (1000);
}
