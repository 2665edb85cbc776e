// The 90 Hz depth shelf, rebuilt here whenever the smoothed depth gain or the sample rate moves,
// and the saturation trim that ends the saturation chain.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"

#include <cmath>

namespace
{
constexpr float depthShelfHz = 90.0f;
constexpr float depthShelfQ = 0.707f;
} // namespace

void HalQuorvelAudioProcessor::updateDepthShelf (float depthDb)
{
    const auto sampleRate = currentSampleRate;

    if (!(std::abs (depthDb - lastDepthGain) > 1.0e-4f || std::abs (sampleRate - lastDepthSampleRate) > 0.5))
        return;

    // The new set is written into a set this processor already owns, so moving the depth knob
    // never allocates on the audio thread; the numbers are those of a freshly made shelf.
    *depthShelfCoefficients = juce::dsp::IIR::ArrayCoefficients<float>::makeLowShelf (
        sampleRate, depthShelfHz, depthShelfQ, decibelsToGain (depthDb));
    assignBankCoefficients (depthShelf, depthShelfCoefficients);

    lastDepthGain = depthDb;
    lastDepthSampleRate = sampleRate;
}

void HalQuorvelAudioProcessor::processDepthAndTrim (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* const* channels = buffer.getArrayOfWritePointers();
    IirFilter::Section shelves[2];

    for (int c = 0; c < block.numChannels; ++c)
        shelves[c] = depthShelf[(size_t) c].section();

    forEachSampleAndChannel (block.numChannels, block.numSamples,
                             [&] (int c, int i)
                             { channels[c][i] = shelves[c].process (channels[c][i]) * block.satTrim.valueAt (i); });

    for (int c = 0; c < block.numChannels; ++c)
        depthShelf[(size_t) c].storeSection (shelves[c]);
}
