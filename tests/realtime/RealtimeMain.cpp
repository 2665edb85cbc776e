#include "TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

/** Runs the real-time tests with JUCE initialised and a private application-data folder. */
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    TemporaryApplicationDataFolder applicationData;
    juce::ScopedJuceInitialiser_GUI juce;

    return RUN_ALL_TESTS();
}
