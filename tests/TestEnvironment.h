#pragma once

#include <juce_core/juce_core.h>

/** Points HOME and XDG_CONFIG_HOME at a fresh temporary folder, so that everything the plug-in
    writes under the user's application-data folder lands there and never in the real one. */
class TemporaryApplicationDataFolder
{
public:
    TemporaryApplicationDataFolder();
    ~TemporaryApplicationDataFolder();

    /** The folder that stands in for the user's home. */
    juce::File getHome() const { return home; }

    /** The folder JUCE reports as the user application-data folder while this object lives. */
    static juce::File getApplicationDataFolder();

private:
    juce::File home;
    juce::String previousHome, previousConfigHome;
};

/** Ends the whole test program, failing, when it lives longer than the given time: for work that
    may never return, which a test cannot take back from a stuck thread. */
class HangWatchdog
{
public:
    HangWatchdog (const juce::String& what, int timeoutMs);
    ~HangWatchdog();

private:
    std::unique_ptr<juce::Thread> thread;
};
