// The start of the chain: the character pre-shaper over the whole block, then per channel the
// input gain and trim, the input high-pass and low-pass, and the TILT or CLARITY tone stage.
// When nothing runs between the input filters and TAPE and TAPE is out, TAPE's detector listens
// in the input stage's loop.

#include "engine/dsp/IirSectionPair.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/ChainCutFilters.h"
#include "engine/render/DepthTrimAndCrosstalk.h"
#include "engine/render/TapeDetector.h"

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

namespace
{
using Block = HalQuorvelAudioProcessor::BlockSettings;

/** Sample i of every channel times the input gain and trim: the input filters' input. */
template <int numChannels>
ChannelValue<numChannels> gainedInput (float* const* channels, const Block& block, int i) noexcept
{
    return block.inputGain.valueAt (i) * loadChannels<numChannels> (channels, i) * block.inputTrim.valueAt (i);
}

/** The input filters with corners that stand still, and TAPE's detector on their output, in one
    loop: the detector's recursion overlaps the filters'. */
template <int numChannels>
void runWithTapeDetector (HalQuorvelAudioProcessor& p, float* const* channels, const Block& block,
                          const CutFilterPair& inputPair) noexcept
{
    inputPair.setCorners (numChannels);
    auto filters = inputPair.takeSettled<numChannels, true>();
    IdleTapeDetector tape (p, block);

    for (int i = 0; i < block.numSamples; ++i)
        storeChannels<numChannels> (channels, i, tape (filters (gainedInput<numChannels> (channels, block, i), i), i));

    inputPair.storeSettled (filters);
    tape.finish (block.numSamples);
}

/** As runWithTapeDetector, with the depth, the trims and gains and the output filters in the
    same loop: every recursion from the input to the output filters overlaps the others. */
template <int numChannels>
void runChainWithTapeDetector (HalQuorvelAudioProcessor& p, float* const* channels, const Block& block,
                               const CutFilterPair& inputPair, const CutFilterPair& outputPair) noexcept
{
    inputPair.setCorners (numChannels);
    outputPair.setCorners (numChannels);
    auto input = inputPair.takeSettled<numChannels, true>();
    auto output = outputPair.takeSettled<numChannels, true>();
    auto depth = DepthTrimAndCrosstalk::DepthTrimAndGain<numChannels>::take (p.depthShelf, block);
    IdleTapeDetector tape (p, block);

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto x = tape (input (gainedInput<numChannels> (channels, block, i), i), i);
        storeChannels<numChannels> (channels, i, output (depth (x, i), i));
    }

    inputPair.storeSettled (input);
    outputPair.storeSettled (output);
    depth.store (p.depthShelf);
    tape.finish (block.numSamples);
}
} // namespace

void HalQuorvelAudioProcessor::processInputStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    const auto filters = ChainCutFilters::input (*this, block);
    auto* const* channels = buffer.getArrayOfWritePointers();

    if (block.numChannels == 2)
        filters.run<2> (channels, block.numSamples, [&] (int i) { return gainedInput<2> (channels, block, i); });
    else
        filters.run<1> (channels, block.numSamples, [&] (int i) { return gainedInput<1> (channels, block, i); });

    if (block.toneRuns)
        processToneStage (buffer, block);
}

bool HalQuorvelAudioProcessor::inputStageCarriesTapeDetector (const BlockSettings& block)
{
    if (block.toneRuns || block.fetRuns || block.tubeRuns || !block.tapeIsOut())
        return false;

    // Only while the detector's own recursion is long do the filters run in its shadow; a short
    // one runs faster in a loop of its own, where its state stays in registers.
    if (!TapeDetector::releasesThroughLogarithm (*this, block.tapeMix))
        return false;

    const auto filters = ChainCutFilters::input (*this, block);
    return filters.standsStill() && filters.hasUsualTypes();
}

void HalQuorvelAudioProcessor::processInputStageWithTapeDetector (juce::AudioBuffer<float>& buffer,
                                                                  const BlockSettings& block)
{
    const auto filters = ChainCutFilters::input (*this, block);
    auto* const* channels = buffer.getArrayOfWritePointers();

    if (block.numChannels == 2)
        runWithTapeDetector<2> (*this, channels, block, filters);
    else
        runWithTapeDetector<1> (*this, channels, block, filters);
}

bool HalQuorvelAudioProcessor::chainRunsInOneLoop (const BlockSettings& block)
{
    if (block.punchRuns || block.quorRuns || block.warmthRuns || !block.depthInOutputStage)
        return false;

    if (!inputStageCarriesTapeDetector (block))
        return false;

    const auto filters = ChainCutFilters::output (*this, block);
    return filters.standsStill() && filters.hasUsualTypes();
}

void HalQuorvelAudioProcessor::processChainInOneLoop (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    const auto input = ChainCutFilters::input (*this, block);
    const auto output = ChainCutFilters::output (*this, block);
    auto* const* channels = buffer.getArrayOfWritePointers();

    if (block.numChannels == 2)
        runChainWithTapeDetector<2> (*this, channels, block, input, output);
    else
        runChainWithTapeDetector<1> (*this, channels, block, input, output);
}

namespace
{
/** The tone stage's six shelves of one channel (Section = IirFilter::Section), or of both
    channels in the lanes of pair sections (Section = IirSectionPair). */
template <typename Section>
struct ToneFilters
{
    Section brightLow, brightHigh, darkLow, darkHigh, clarityBright, clarityDark;

    // Each character runs both its bright and its dark chain whatever the tilt's sign, so the
    // filter states stay warm when the tilt crosses zero.
    template <typename Value>
    Value tilt (Value x, float up, float down) noexcept
    {
        const auto bright = brightHigh.process (brightLow.process (x));
        const auto dark = darkHigh.process (darkLow.process (x));
        return x + up * (bright - x) + down * (dark - x);
    }

    template <typename Value>
    Value clarity (Value x, float up, float down) noexcept
    {
        const auto bright = clarityBright.process (x);
        const auto dark = clarityDark.process (x);
        return x + up * (bright - x) + down * (dark - x);
    }
};

/** Runs the tone stage over a block; load (i) and store (i, value) read and write a sample of
    every channel at once. The filters are taken by value and handed back, so that they stay in
    registers. */
template <typename Value, typename Filters, typename Load, typename Store>
Filters runToneStage (Filters f, const HalQuorvelAudioProcessor::BlockSettings& block, Load&& load, Store&& store)
{
    using TonePosition = HalQuorvelAudioProcessor::BlockSettings::TonePosition;

    // The tilt's shares of the bright and the dark chain; while the tone stands still they are
    // worked out once for the block.
    const auto upAt = [&block] (int i) { return juce::jlimit (0.0f, 1.0f, block.tone.valueAt (i) / 12.0f); };
    const auto downAt = [&block] (int i) { return juce::jlimit (0.0f, 1.0f, -block.tone.valueAt (i) / 12.0f); };
    const auto toneRamps = block.tone.isRamp;
    const auto constantUp = toneRamps ? 0.0f : upAt (0);
    const auto constantDown = toneRamps ? 0.0f : downAt (0);

    for (int i = 0; i < block.numSamples; ++i)
    {
        const auto up = toneRamps ? upAt (i) : constantUp;
        const auto down = toneRamps ? downAt (i) : constantDown;
        const Value x = load (i);

        switch (block.tonePosition)
        {
            case TonePosition::tilt:
                store (i, f.tilt (x, up, down));
                break;

            case TonePosition::clarity:
                store (i, f.clarity (x, up, down));
                break;

            case TonePosition::crossfade:
            {
                const auto k = block.clarityWeight.valueAt (i);
                const auto tilt = f.tilt (x, up, down);
                const auto clarity = f.clarity (x, up, down);
                store (i, (1.0f - k) * tilt + k * clarity);
                break;
            }
        }
    }

    return f;
}
} // namespace

void HalQuorvelAudioProcessor::processToneStage (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    const auto banks = [this] (size_t c)
    {
        return std::array<IirFilter*, 6>{&tiltBrightLowShelf[c], &tiltBrightHighShelf[c], &tiltDarkLowShelf[c],
                                         &tiltDarkHighShelf[c],  &clarityBrightShelf[c],  &clarityDarkShelf[c]};
    };

    auto* const* channels = buffer.getArrayOfWritePointers();

    if (block.numChannels == 2)
    {
        ToneFilters<IirSectionPair> pairs;
        const std::array<IirSectionPair*, 6> sections{&pairs.brightLow, &pairs.brightHigh,    &pairs.darkLow,
                                                      &pairs.darkHigh,  &pairs.clarityBright, &pairs.clarityDark};

        for (size_t k = 0; k < 6; ++k)
            *sections[k] = IirSectionPair::of (banks (0)[k]->section(), banks (1)[k]->section());

        pairs = runToneStage<FloatPair> (
            pairs, block, [channels] (int i) { return FloatPair (channels[0][i], channels[1][i]); },
            [channels] (int i, FloatPair y)
            {
                channels[0][i] = y.first();
                channels[1][i] = y.second();
            });

        for (size_t c = 0; c < 2; ++c)
            for (size_t k = 0; k < 6; ++k)
                banks (c)[k]->storeSection (sections[k]->lane ((int) c));
    }
    else
    {
        ToneFilters<IirFilter::Section> filters;
        const std::array<IirFilter::Section*, 6> sections{&filters.brightLow,     &filters.brightHigh,
                                                          &filters.darkLow,       &filters.darkHigh,
                                                          &filters.clarityBright, &filters.clarityDark};

        for (size_t k = 0; k < 6; ++k)
            *sections[k] = banks (0)[k]->section();

        filters = runToneStage<float> (
            filters, block, [channels] (int i) { return channels[0][i]; },
            [channels] (int i, float y) { channels[0][i] = y; });

        for (size_t k = 0; k < 6; ++k)
            banks (0)[k]->storeSection (*sections[k]);
    }
}
