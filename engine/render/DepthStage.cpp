// The end of the saturation chain: the 90 Hz depth shelf, rebuilt here whenever the smoothed
// depth gain or the sample rate moves, the saturation trim and, with two channels, the TAPE
// crosstalk. Their per-sample formulas are in DepthTrimAndCrosstalk.h, which the output stage's
// loop also runs when the texture is off.

#include "engine/dsp/IirSectionPair.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/DepthTrimAndCrosstalk.h"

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

    if (block.numChannels == 2)
    {
        // Both channels' shelves in the lanes of one pair section.
        auto shelves = IirSectionPair::of (depthShelf[0].section(), depthShelf[1].section());

        for (int i = 0; i < block.numSamples; ++i)
        {
            const auto y = DepthTrimAndCrosstalk::shelvedAndTrimmed (
                shelves, FloatPair (channels[0][i], channels[1][i]), block.satTrim.valueAt (i));
            channels[0][i] = y.first();
            channels[1][i] = y.second();
        }

        for (int c = 0; c < 2; ++c)
            depthShelf[(size_t) c].storeSection (shelves.lane (c));
    }
    else
    {
        auto shelf = depthShelf[0].section();

        for (int i = 0; i < block.numSamples; ++i)
            channels[0][i] =
                DepthTrimAndCrosstalk::shelvedAndTrimmed (shelf, channels[0][i], block.satTrim.valueAt (i));

        depthShelf[0].storeSection (shelf);
    }
}

void HalQuorvelAudioProcessor::processDepthTrimAndCrosstalk (juce::AudioBuffer<float>& buffer,
                                                             const BlockSettings& block)
{
    processDepthAndTrim (buffer, block);

    if (block.numChannels == 2)
        applyTapeCrosstalk (buffer, block);
}

void HalQuorvelAudioProcessor::applyTapeCrosstalk (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getWritePointer (1);

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto mixed = DepthTrimAndCrosstalk::withCrosstalk (FloatPair (left[i], right[i]), block, i);
        left[i] = mixed.first();
        right[i] = mixed.second();
    }
}
