// The start of the chain: the character pre-shaper over the whole block, then per channel the
// input gain and trim, the input high-pass and low-pass, and the TILT or CLARITY tone stage.

#include "engine/render/BlockSettings.h"
#include "engine/render/ChannelLoop.h"
#include "engine/render/CutFilterPair.h"

#include <cmath>

void HalQuorvelAudioProcessor::applyCharacterPreShaper (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    // A soft x / (k |x| + 1) knee whose strength follows the mode: 0.1 in QUOR, 0.16 in QUORTER,
    // none in CLEAN (x / 1 leaves every sample as it was).
    const auto& quorter = block.quorterWeight;
    const auto& quor = block.quorWeight;
    const auto constantKnee = !quorter.isRamp && !quor.isRamp;
    const auto knee = 0.16f * quorter.value + 0.1f * quor.value;

    for (int c = 0; c < block.numChannels; ++c)
    {
        auto* x = buffer.getWritePointer (c);

        if (constantKnee)
        {
            for (int i = 0; i < block.numSamples; ++i)
                x[i] = x[i] / (std::abs (x[i]) * knee + 1.0f);
        }
        else
        {
            for (int i = 0; i < block.numSamples; ++i)
                x[i] = x[i] / (std::abs (x[i]) * (0.16f * quorter.valueAt (i) + 0.1f * quor.valueAt (i)) + 1.0f);
        }
    }
}

void HalQuorvelAudioProcessor::processInputStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    const CutFilterPair filters{inputHighPass,     inputLowPass,    block.lowCutFreq,      block.lowCutOn,
                                block.highCutFreq, block.highCutOn, block.maxCutFrequency, block.inputHighPassQ};
    auto* const* channels = buffer.getArrayOfWritePointers();

    if (block.numChannels == 2)
        filters.run<2> (channels, block.numSamples,
                        [&] (int i) {
                            return block.inputGain.valueAt (i) * FloatPair (channels[0][i], channels[1][i]) *
                                   block.inputTrim.valueAt (i);
                        });
    else
        filters.run<1> (channels, block.numSamples,
                        [&] (int i)
                        { return block.inputGain.valueAt (i) * channels[0][i] * block.inputTrim.valueAt (i); });

    if (block.toneRuns)
        processToneStage (buffer, block);
}

void HalQuorvelAudioProcessor::processToneStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    struct ToneFilters
    {
        IirFilter::Section brightLow, brightHigh, darkLow, darkHigh, clarityBright, clarityDark;
    };

    const auto banks = [this] (size_t c)
    {
        return std::array<IirFilter*, 6>{&tiltBrightLowShelf[c], &tiltBrightHighShelf[c], &tiltDarkLowShelf[c],
                                         &tiltDarkHighShelf[c],  &clarityBrightShelf[c],  &clarityDarkShelf[c]};
    };
    const auto sections = [] (ToneFilters& f)
    {
        return std::array<IirFilter::Section*, 6>{&f.brightLow, &f.brightHigh,    &f.darkLow,
                                                  &f.darkHigh,  &f.clarityBright, &f.clarityDark};
    };

    ToneFilters filters[2];

    for (size_t c = 0; c < (size_t) block.numChannels; ++c)
        for (size_t k = 0; k < 6; ++k)
            *sections (filters[c])[k] = banks (c)[k]->section();

    // Each character runs both its bright and its dark chain whatever the tilt's sign, so the
    // filter states stay warm when the tilt crosses zero.
    auto tiltValue = [] (ToneFilters& f, float x, float up, float down)
    {
        const auto bright = f.brightHigh.process (f.brightLow.process (x));
        const auto dark = f.darkHigh.process (f.darkLow.process (x));
        return x + up * (bright - x) + down * (dark - x);
    };

    auto clarityValue = [] (ToneFilters& f, float x, float up, float down)
    {
        const auto bright = f.clarityBright.process (x);
        const auto dark = f.clarityDark.process (x);
        return x + up * (bright - x) + down * (dark - x);
    };

    auto* const* channels = buffer.getArrayOfWritePointers();

    forEachSampleAndChannel (block.numChannels, block.numSamples,
                             [&] (int c, int i)
                             {
                                 auto& f = filters[c];
                                 const auto t = block.tone.valueAt (i);
                                 const auto up = juce::jlimit (0.0f, 1.0f, t / 12.0f);
                                 const auto down = juce::jlimit (0.0f, 1.0f, -t / 12.0f);
                                 const auto x = channels[c][i];

                                 switch (block.tonePosition)
                                 {
                                     case BlockSettings::TonePosition::tilt:
                                         channels[c][i] = tiltValue (f, x, up, down);
                                         break;

                                     case BlockSettings::TonePosition::clarity:
                                         channels[c][i] = clarityValue (f, x, up, down);
                                         break;

                                     case BlockSettings::TonePosition::crossfade:
                                     {
                                         const auto k = block.clarityWeight.valueAt (i);
                                         const auto tilt = tiltValue (f, x, up, down);
                                         const auto clarity = clarityValue (f, x, up, down);
                                         channels[c][i] = (1.0f - k) * tilt + k * clarity;
                                         break;
                                     }
                                 }
                             });

    for (size_t c = 0; c < (size_t) block.numChannels; ++c)
        for (size_t k = 0; k < 6; ++k)
            banks (c)[k]->storeSection (*sections (filters[c])[k]);
}
