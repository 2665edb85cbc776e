// Identical input, settings and block sizes give identical output, knob movements included.

#include "RenderHarness.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

namespace ID = ParameterIds;

namespace
{
// Turns on all six mix stages at 60 and sets the tone, filters, auto gain, clip mode and texture
// amount. This happens before prepare, so the prepared state already includes them.
void useEverything (RenderHarness& harness)
{
    for (const auto* id : {ID::fetMix, ID::tubeMix, ID::tapeMix, ID::ureiMix, ID::sslMix, ID::neveMix})
        harness.set (id, 60.0f);

    harness.set (ID::toneTilt, -4.0f);
    harness.set (ID::lowCutFreq, 40.0f);
    harness.set (ID::highCutFreq, 15000.0f);
    harness.set (ID::outputHpf, 25.0f);
    harness.set (ID::outputLpf, 18000.0f);
    harness.set (ID::autoGainOn, 1.0f);
    harness.set (ID::clipMode, 2.0f);
    harness.getProcessor().setV3Enabled (true);
    harness.getProcessor().setV3Amount (3.0f);
}

juce::AudioBuffer<float> renderSession (juce::int64 driftSeed)
{
    RenderHarness harness;
    useEverything (harness);
    harness.prepare();
    // prepare() seeds the drift with RenderHarness::driftSeed, so seeding again afterwards is what
    // lets the argument take effect.
    harness.getProcessor().seedTapeDriftForTesting (driftSeed);

    // A fixed seed gives every session the same noise, so only the drift seed can make two renders
    // differ.
    juce::Random random (11);
    const auto block = harness.getBlockSize();
    auto buffer = harness.signal (
        60 * block, [&] (int i) { return 0.6f * std::sin ((float) i * 0.031f) + 0.2f * (random.nextFloat() - 0.5f); });

    for (int b = 0; b < 60; ++b)
    {
        // Knobs move while it plays: amounts ramp, the mode and the tone character switch.
        if (b == 10)
            harness.set (ID::tapeMix, 100.0f);
        if (b == 20)
            harness.set (ID::cleanMode, 1.0f);
        if (b == 30)
            harness.set (ID::clarityOn, 0.0f);
        if (b == 40)
            harness.set (ID::depthGain, 6.0f);

        // The piece aliases block b of the buffer, so render writes its output back in place; 60
        // blocks make up the whole buffer.
        juce::AudioBuffer<float> piece (buffer.getArrayOfWritePointers(), 2, b * block, block);
        harness.render (piece);
    }

    return buffer;
}
} // namespace

TEST (RenderDeterminism, SameInputSettingsAndBlocksRenderTheSameSamples)
{
    const auto first = renderSession (RenderHarness::driftSeed);
    const auto second = renderSession (RenderHarness::driftSeed);

    EXPECT_TRUE (buffersAreIdentical (first, second));

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < first.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (first.getSample (c, i)));
}

// The TAPE drift is what differs between two processors a user makes.
TEST (RenderDeterminism, TapeDriftFollowsItsSeed)
{
    // Seeds one apart are expected to produce different samples.
    EXPECT_FALSE (buffersAreIdentical (renderSession (RenderHarness::driftSeed), renderSession (RenderHarness::driftSeed + 1)));
}
