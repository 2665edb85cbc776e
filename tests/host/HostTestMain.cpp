#include "../TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

/** The host tests run with JUCE initialised, as a DAW would, and with a private application-data
    folder so the plug-in's preset folders are made in a temporary place. */
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    TemporaryApplicationDataFolder applicationData;
    juce::ScopedJuceInitialiser_GUI juce;

    return RUN_ALL_TESTS();
}
