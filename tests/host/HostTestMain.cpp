#include "../TestEnvironment.h"

#include <csignal>
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

/** The host tests run with JUCE initialised, as a DAW would, and with a private application-data
    folder so the plug-in's preset folders are made in a temporary place. */
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Like a DAW, the host ignores SIGPIPE: the plug-in carries its own copy of JUCE, and a write
    // to a message socket that the other copy has just closed at shut-down must fail quietly
    // rather than end the process.
    std::signal (SIGPIPE, SIG_IGN);

    TemporaryApplicationDataFolder applicationData;
    juce::ScopedJuceInitialiser_GUI juce;

    return RUN_ALL_TESTS();
}
