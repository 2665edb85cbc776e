// The output side of each channel: output gain with the mode trim, the V3 texture stage and the
// output high-pass and low-pass.

#include "engine/render/BlockSettings.h"
#include "engine/render/CutFilterPair.h"

void HalQuorvelAudioProcessor::processOutputStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();

    for (int c = 0; c < block.numChannels; ++c)
    {
        auto* samples = channels[c];

        for (int i = 0; i < block.numSamples; ++i)
            samples[i] = samples[i] * block.outputTrim.valueAt (i) * block.outputGain.valueAt (i);

        if (block.textureOn)
            processTextureStage (samples, c, block);
    }

    const CutFilterPair filters{outputHighPass,      outputLowPass,     block.outputHpfFreq,  block.outputHpfOn,
                                block.outputLpfFreq, block.outputLpfOn, block.maxCutFrequency};
    const auto input = [channels] (int c, int i) { return channels[c][i]; };

    if (block.numChannels == 2)
        filters.run<2> (channels, block.numSamples, input);
    else
        filters.run<1> (channels, block.numSamples, input);
}

void HalQuorvelAudioProcessor::processTextureStage (float* samples, int channel, const BlockSettings& block)
{
    // A slowly drifting, slightly biased tanh normalised by its slope at the bias point, blended
    // in by at most 7 %. The phase runs on even at amount 0, so switching the amount up later
    // continues the drift where it would have been.
    auto& phase = texturePhase[(size_t) (channel & 1)];
    const auto step = (juce::uint32) (131 * channel + 733);
    const auto blend = 0.014f * block.textureAmount;

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto noise = readTextureNoise (phase, step, channel);
        samples[i] = textureCurve (samples[i], 1.01f + 0.006f * noise, 0.0018f * noise, blend);
    }
}
