// The output side of each channel: output gain with the mode trim, the V3 texture stage and the
// output high-pass and low-pass.

#include "engine/render/BlockSettings.h"
#include "engine/render/CutFilterCorner.h"

void HalQuorvelAudioProcessor::processOutputStage (float* samples, int channel, const BlockSettings& block)
{
    for (int i = 0; i < block.numSamples; ++i)
        samples[i] = samples[i] * block.outputTrim.valueAt (i) * block.outputGain.valueAt (i);

    if (block.textureOn)
        processTextureStage (samples, channel, block);

    auto& highPass = outputHighPass[(size_t) channel];
    auto& lowPass = outputLowPass[(size_t) channel];
    const auto highestCorner = block.maxCutFrequency;

    for (int i = 0; i < block.numSamples; ++i)
    {
        auto x = samples[i];

        CutFilterCorner::set (highPass, CutFilterCorner::limit (block.outputHpfFreq.valueAt (i), highestCorner));
        const auto highPassed = highPass.processSample (0, x);
        x = x + (highPassed - x) * block.outputHpfOn.valueAt (i);

        CutFilterCorner::set (lowPass, CutFilterCorner::limit (block.outputLpfFreq.valueAt (i), highestCorner));
        const auto lowPassed = lowPass.processSample (0, x);
        x = x + (lowPassed - x) * block.outputLpfOn.valueAt (i);

        samples[i] = x;
    }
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
