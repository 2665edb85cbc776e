#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

/** Runs every test with JUCE initialised and with a private application-data folder, so no test
    ever reads or writes the real preset folders of the machine. */
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    TemporaryApplicationDataFolder applicationData;
    juce::ScopedJuceInitialiser_GUI juce;

    return RUN_ALL_TESTS();
}
