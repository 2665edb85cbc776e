// The start of the chain: the character pre-shaper over the whole block, then per channel the
// input gain and trim and the input high-pass and low-pass, and the TILT or CLARITY tone stage.
// Here too the one loop that runs the chain from the input gain to the output filters when
// nothing else in it has work (RenderBlock.cpp chooses it).

#include "engine/dsp/FloatQuad.h"
#include "engine/dsp/IirSectionPair.h"
#include "engine/render/BlockSettings.h"
#include "engine/render/ChainCutFilters.h"
#include "engine/render/DepthTrimAndCrosstalk.h"
#include "engine/render/TapeDetector.h"

#include <cmath>

namespace
{
/** The pre-shaper's knee strength for the mode weights: 0.1 in QUOR, 0.16 in QUORTER, none in
    CLEAN. */
float preShaperKnee (float quorterWeight, float quorWeight) noexcept
{
    return 0.16f * quorterWeight + 0.1f * quorWeight;
}

/** A soft x / (k |x| + 1) knee of strength k; k = 0 leaves every sample as it was. */
float preShaped (float x, float knee) noexcept { return x / (std::abs (x) * knee + 1.0f); }
} // namespace

void HalQuorvelAudioProcessor::applyCharacterPreShaper (juce::AudioBuffer<float>& buffer, const BlockSettings& block)
{
    const auto& quorter = block.quorterWeight;
    const auto& quor = block.quorWeight;
    const auto constantKnee = !quorter.isRamp && !quor.isRamp;
    const auto knee = preShaperKnee (quorter.value, quor.value);

    for (int c = 0; c < block.numChannels; ++c)
    {
        auto* x = buffer.getWritePointer (c);

        if (constantKnee)
        {
            for (int i = 0; i < block.numSamples; ++i)
                x[i] = preShaped (x[i], knee);
        }
        else
        {
            for (int i = 0; i < block.numSamples; ++i)
                x[i] = preShaped (x[i], preShaperKnee (quorter.valueAt (i), quor.valueAt (i)));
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

/** What the one loop takes for granted of a block, checked in debug builds: both sides' filters
    settled (corners and on-weights standing still), TAPE out, no
    texture, and the depth left to the output side's loop. */
void assertRunsInOneLoop (const Block& block, const CutFilterPair& inputPair, const CutFilterPair& outputPair) noexcept
{
    jassert (inputPair.settledForOneLoop() && outputPair.settledForOneLoop());
    jassert (block.tapeIsOut() && !block.textureOn && block.depthInOutputStage());
    juce::ignoreUnused (block, inputPair, outputPair);
}

/** The chain from the input gain to the output filters in one loop, TAPE's idle detector inside
    it: every recursion from the input to the output filters overlaps the others. */
template <int numChannels>
void runChainWithTapeDetector (HalQuorvelAudioProcessor& p, float* const* channels, const Block& block,
                               const CutFilterPair& inputPair, const CutFilterPair& outputPair) noexcept
{
    assertRunsInOneLoop (block, inputPair, outputPair);
    inputPair.setCorners (numChannels);
    outputPair.setCorners (numChannels);
    auto input = inputPair.takeSettled<numChannels>();
    auto output = outputPair.takeSettled<numChannels>();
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

/** The input side's and the output side's cut filters in the halves of one wide value (Wide:
    a FloatQuad for two channels, a FloatPair for one), the input's first. The output's half
    runs a fixed number of samples behind the input's, so each sample's work on one side needs
    nothing of the other's in the same step. */
template <int numChannels>
struct SideBySideFilters
{
    using Half = ChannelValue<numChannels>;
    using Wide = decltype (joined (Half{}, Half{}));
    using Section = CutFilter::BasicSection<Wide>;

    Section hp, lp;
    Wide highOn, lowOn;

    static Section join (const CutFilter::BasicSection<Half>& in, const CutFilter::BasicSection<Half>& out) noexcept
    {
        Section s;
        s.g = joined (in.g, out.g);
        s.h = joined (in.h, out.h);
        s.gPlusR2 = joined (in.gPlusR2, out.gPlusR2);
        s.s1 = joined (in.s1, out.s1);
        s.s2 = joined (in.s2, out.s2);
        s.type = in.type;
        return s;
    }

    template <typename Settled>
    SideBySideFilters (const Settled& in, const Settled& out) noexcept :
        hp (join (in.hp, out.hp)), lp (join (in.lp, out.lp)),
        highOn (joined (Half (in.highOn.value), Half (out.highOn.value))),
        lowOn (joined (Half (in.lowOn.value), Half (out.lowOn.value)))
    {
    }

    /** One step of both sides, as CutFilterPair::Settled takes one sample. */
    QUORVEL_ALWAYS_INLINE Wide operator() (Wide x) noexcept
    {
        return CutFilterPair::filterSample (hp, lp, x, highOn, lowOn);
    }

    struct States
    {
        Half hp1, hp2, lp1, lp2;
    };

    States inputStates() const noexcept { return {lowHalf (hp.s1), lowHalf (hp.s2), lowHalf (lp.s1), lowHalf (lp.s2)}; }

    States outputStates() const noexcept
    {
        return {highHalf (hp.s1), highHalf (hp.s2), highHalf (lp.s1), highHalf (lp.s2)};
    }

    void setInputStates (const States& st) noexcept
    {
        hp.s1 = joined (st.hp1, highHalf (hp.s1));
        hp.s2 = joined (st.hp2, highHalf (hp.s2));
        lp.s1 = joined (st.lp1, highHalf (lp.s1));
        lp.s2 = joined (st.lp2, highHalf (lp.s2));
    }

    void setOutputStates (const States& st) noexcept
    {
        hp.s1 = joined (lowHalf (hp.s1), st.hp1);
        hp.s2 = joined (lowHalf (hp.s2), st.hp2);
        lp.s1 = joined (lowHalf (lp.s1), st.lp1);
        lp.s2 = joined (lowHalf (lp.s2), st.lp2);
    }

    template <typename Settled>
    void storeInto (Settled& in, Settled& out) const noexcept
    {
        const auto a = inputStates(), b = outputStates();
        in.hp.s1 = a.hp1, in.hp.s2 = a.hp2, in.lp.s1 = a.lp1, in.lp.s2 = a.lp2;
        out.hp.s1 = b.hp1, out.hp.s2 = b.hp2, out.lp.s1 = b.lp1, out.lp.s2 = b.lp2;
    }
};

/** How many samples the output side's half runs behind the input side's: enough that a sample's
    way from the input filters through the depth to the output filters spans several steps, so
    that no step waits for it. */
constexpr int outputLagSamples = 4;

/** The chain from the input gain to the output filters in one loop, the input side's filters and
    the output side's side by side (SideBySideFilters), for a block in which TAPE's detector
    changes no sample: the detector then only listens, and listens after the loop, to TAPE's
    input kept in tapeInput. Returns false, with the filters' and the depth's states left as
    they were, when a sample reached TAPE loud enough for its detector to change it; the block's
    samples are then spent. */
template <int numChannels>
bool runChainSideBySide (HalQuorvelAudioProcessor& p, float* const* channels, float* const* tapeInput,
                         const Block& block, const CutFilterPair& inputPair, const CutFilterPair& outputPair) noexcept
{
    using Half = ChannelValue<numChannels>;
    const auto n = block.numSamples;
    assertRunsInOneLoop (block, inputPair, outputPair);
    inputPair.setCorners (numChannels);
    outputPair.setCorners (numChannels);
    auto input = inputPair.takeSettled<numChannels>();
    auto output = outputPair.takeSettled<numChannels>();
    SideBySideFilters<numChannels> filters (input, output);
    auto depth = DepthTrimAndCrosstalk::DepthTrimAndGain<numChannels>::take (p.depthShelf, block);
    auto allPass = true;

    // From the input filters on: TAPE's input is kept for its detector, and passes to the depth.
    const auto middle = [&] (Half x, int i) QUORVEL_ALWAYS_INLINE
    {
        storeChannels<numChannels> (tapeInput, i, x);
        allPass = allPass && IdleTapeDetector::passesAsItIs (x);
        storeChannels<numChannels> (channels, i, depth (x, i));
    };

    // The output side's half starts outputLagSamples steps late: until then it runs on zeros, and its
    // states are put back afterwards. For the last outputLagSamples steps the input side's half runs on
    // zeros in the same way.
    const auto outputAtStart = filters.outputStates();

    for (int i = 0; i < juce::jmin (n, outputLagSamples); ++i)
        middle (lowHalf (filters (joined (gainedInput<numChannels> (channels, block, i), Half (0.0f)))), i);

    filters.setOutputStates (outputAtStart);

    for (int i = outputLagSamples; i < n; ++i)
    {
        const auto y = filters (joined (gainedInput<numChannels> (channels, block, i),
                                        loadChannels<numChannels> (channels, i - outputLagSamples)));
        storeChannels<numChannels> (channels, i - outputLagSamples, highHalf (y));
        middle (lowHalf (y), i);
    }

    const auto inputAtEnd = filters.inputStates();

    for (int i = juce::jmax (n, outputLagSamples); i < n + outputLagSamples; ++i)
    {
        const auto y = filters (joined (Half (0.0f), loadChannels<numChannels> (channels, i - outputLagSamples)));
        storeChannels<numChannels> (channels, i - outputLagSamples, highHalf (y));
    }

    if (!allPass)
        return false;

    filters.setInputStates (inputAtEnd);
    filters.storeInto (input, output);
    inputPair.storeSettled (input);
    outputPair.storeSettled (output);
    depth.store (p.depthShelf);
    return true;
}

/** TAPE's detector listening to a block of its input, every sample of which passes it as it is. */
template <int numChannels>
void listenToTapeInput (HalQuorvelAudioProcessor& p, float* const* tapeInput, const Block& block) noexcept
{
    IdleTapeDetector tape (p, block);

    for (int i = 0; i < block.numSamples; ++i)
        tape.listen (loadChannels<numChannels> (tapeInput, i), i);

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
}

HalQuorvelAudioProcessor::ChainPath HalQuorvelAudioProcessor::processChainInOneLoop (juce::AudioBuffer<float>& buffer,
                                                                                     const BlockSettings& block)
{
    const auto input = ChainCutFilters::input (*this, block);
    const auto output = ChainCutFilters::output (*this, block);
    auto* const* channels = buffer.getArrayOfWritePointers();
    const auto stereo = block.numChannels == 2;

    // Where the detector's envelope lies in the band where each release waits for a logarithm,
    // its recursion is the longest, and everything else runs in its shadow in the same loop.
    if (TapeDetector::releasesThroughLogarithm (*this, block.tapeMix))
    {
        if (stereo)
            runChainWithTapeDetector<2> (*this, channels, block, input, output);
        else
            runChainWithTapeDetector<1> (*this, channels, block, input, output);

        return ChainPath::oneLoopDetectorInside;
    }

    float* const tapeInput[2]{scratchBuffers[tapeInputLeftScratch].data(),
                              scratchBuffers[tapeInputRightScratch].data()};

    if (stereo ? runChainSideBySide<2> (*this, channels, tapeInput, block, input, output)
               : runChainSideBySide<1> (*this, channels, tapeInput, block, input, output))
    {
        if (stereo)
            listenToTapeInput<2> (*this, tapeInput, block);
        else
            listenToTapeInput<1> (*this, tapeInput, block);

        return ChainPath::oneLoopSideBySide;
    }

    // A sample loud enough for the detector to change it: the block's input back as the
    // pre-shaper left it, for the stages to take one by one.
    for (int c = 0; c < block.numChannels; ++c)
        buffer.copyFrom (c, 0, dryBuffer, c, 0, block.numSamples);

    applyCharacterPreShaper (buffer, block);
    return ChainPath::oneLoopFellBack;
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
