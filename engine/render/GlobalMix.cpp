// The end of the chain: one crossfade against the dry copy that carries both the global mix and
// the bypass, then the output peak levels for the meter.

#include "engine/render/BlockSettings.h"

#include <cmath>

namespace
{
float peakToDb (float peak) noexcept
{
    // Levels below -100 dB are kept as they are; only silence reads as the floor.
    return peak > 1.0e-12f ? 20.0f * std::log10 (peak) : HalQuorvelAudioProcessor::silentLevelDb;
}
} // namespace

void HalQuorvelAudioProcessor::applyGlobalMixAndMeter (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    float peaks[2] = {0.0f, 0.0f};

    for (int c = 0; c < block.numChannels; ++c)
    {
        auto* x = buffer.getWritePointer (c);
        const auto* dry = dryBuffer.getReadPointer (c);
        auto peak = 0.0f;

        for (int i = 0; i < block.numSamples; ++i)
        {
            const auto d = dry[i];
            const auto wet = block.globalMix.valueAt (i) * juce::jlimit (0.0f, 1.0f, block.bypassGain.valueAt (i));
            x[i] = d + wet * (x[i] - d);
            peak = juce::jmax (peak, std::abs (x[i]));
        }

        peaks[c] = peak;
    }

    outputPeakDb[0].store (peakToDb (peaks[0]));

    // With one channel the second level keeps its last value; the meter shows the first twice.
    if (block.numChannels > 1)
        outputPeakDb[1].store (peakToDb (peaks[1]));
}
