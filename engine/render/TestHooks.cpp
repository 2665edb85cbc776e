// Hooks that let the tests render deterministically. Nothing in the plug-in calls them.

#include "engine/HalQuorvelAudioProcessor.h"

void HalQuorvelAudioProcessor::seedTapeDriftForTesting (juce::int64 seed) { driftRandom.setSeed (seed); }

void HalQuorvelAudioProcessor::runCoefficientBuilderInlineForTesting()
{
    if (builderThread == nullptr)
        return;

    builderThread->signalThreadShouldExit();
    builderWakeEvent.signal();
    builderThread->stopThread (1500);
}

void HalQuorvelAudioProcessor::buildRequestedCoefficientsForTesting()
{
    if (rebuildRequested.exchange (false))
        buildCoefficientBundle();
}
