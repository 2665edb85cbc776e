// QUOR: a quartic polynomial into tanh on the signal clamped to +-1, blended in by the amount.
// The dry share keeps the unclamped signal.

#include "engine/render/BlockSettings.h"

namespace
{
constexpr float quorMakeUpGain = 1.1220185f; // +1 dB
}

void HalQuorvelAudioProcessor::processQuorStage (float* samples, int channel, const BlockSettings& block)
{
    juce::ignoreUnused (channel);

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto x = samples[i];
        const auto m = block.quorMix.valueAt (i);
        const auto g = block.quorDrive.valueAt (i);
        const auto y = quarticTanhCurve ((6.0f * g + 1.0f) * juce::jlimit (-1.0f, 1.0f, x));
        samples[i] = y * quorMakeUpGain * block.quorMakeUp.valueAt (i) * m + (1.0f - m) * x;
    }
}
