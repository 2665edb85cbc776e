// The saturation flavours, measured on rendered audio. Most cases run in CLEAN mode with the
// limiter off, where the chain around the stage under test is a pair of trims (-9 dB in, +9 dB
// out) and a depth shelf at 0 dB; the input gain of +9 dB makes the stage see the input level.

#include "RenderHarness.h"
#include "engine/ParameterIds.h"
#include "engine/dsp/ControlFunctions.h"
#include "engine/dsp/Decibels.h"
#include "engine/dsp/SaturationCurves.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ID = ParameterIds;

namespace
{
void useNeutralChain (RenderHarness& harness)
{
    harness.set (ID::cleanMode, 2.0f);
    harness.set (ID::clipMode, 0.0f);
    harness.set (ID::inputGain, 9.0f);
}

const float outputTrim = decibelsToGain (9.0f);

juce::AudioBuffer<float> renderSteady (RenderHarness& harness, const juce::AudioBuffer<float>& input)
{
    harness.prepare();
    return harness.rendered (input);
}
} // namespace

// fetMix 100 % in CLEAN mode on a -30 dB square wave: -10 dB after the x10 pre-gain, so a 4:1
// reduction of 7.5 dB; then tanh, +3 dB and -5 dB of make-up. A square wave keeps the envelope
// on its level.
TEST (RenderSaturation, CleanFetCompressesAMinus30DbSquareBy7Point5Db)
{
    RenderHarness harness (1);
    useNeutralChain (harness);
    harness.set (ID::fetMix, 100.0f);

    const auto amplitude = dbToGain (-30.0);
    const auto input =
        harness.signal (48000, [amplitude] (int i) { return (float) ((i / 240) % 2 == 0 ? amplitude : -amplitude); });
    const auto output = renderSteady (harness, input);

    const auto driven = 10.0 * amplitude * dbToGain (-7.5);
    const auto expectedPeak = std::tanh (1.1 * driven) / 1.1 * 1.4125376 * dbToGain (-5.0) * (double) outputTrim;
    EXPECT_NEAR (gainToDb ((double) peakOf (output, 0, 24000, 48000)), gainToDb (expectedPeak), 0.15);
}

// tubeMix 50 %: drive 0.25, so three quarters of the dry signal stay and the curve part is
// tanh(3.5 x) with -3.5 dB of make-up. At 100 Hz the 1.5 kHz TUBE peak is nearly flat.
TEST (RenderSaturation, TubeAtHalfKeepsThreeQuartersDry)
{
    for (const auto amplitude : {0.02f, 0.4f})
    {
        SCOPED_TRACE (amplitude);
        RenderHarness harness (1);
        useNeutralChain (harness);
        harness.set (ID::tubeMix, 50.0f);
        const auto output = renderSteady (harness, harness.sine (100.0f, amplitude, 24000));

        const auto expected =
            (0.75f * amplitude + 0.25f * std::tanh (3.5f * amplitude) * decibelsToGain (-3.5f)) * outputTrim;
        EXPECT_NEAR (peakOf (output, 0, 12000, 24000) / expected, 1.0f, 0.005f);
    }
}

// QUOR saturates the input clamped to +-1 but blends with the unclamped dry signal.
TEST (RenderSaturation, QuorClampsItsCurveInputButNotItsDryPart)
{
    auto renderLevel = [] (float level)
    {
        RenderHarness harness (1);
        useNeutralChain (harness);
        harness.set (ID::ureiMix, 50.0f);
        return renderSteady (harness, harness.signal (4096, [level] (int) { return level; })).getSample (0, 4000);
    };

    // QUOR's drive map: 6 g + 1 for its drive value g.
    const auto wet = quarticTanhCurve ((6.0f * driveCurve (0.5f) + 1.0f) * 1.0f) * 1.1220185f * decibelsToGain (-3.0f);
    const auto expectedAt = [&] (float x) { return (0.5f * wet + 0.5f * x) * outputTrim; };

    for (const auto level : {1.0f, 1.5f, 3.0f})
        EXPECT_NEAR (renderLevel (level), expectedAt (level), 2.0e-3f * level) << level;
}

// WARMTH at 100 % in CLEAN mode works at 70 %: drive 5.2, 30 % dry, -5 dB make-up. At 1 kHz its
// 12 kHz dip and 35 Hz lift are nearly flat; the curve's even term makes the two half-waves
// differ.
TEST (RenderSaturation, WarmthInCleanModeWorksAtSeventyPercent)
{
    RenderHarness harness (1);
    useNeutralChain (harness);
    harness.set (ID::neveMix, 100.0f);

    const auto amplitude = 0.3f;
    const auto output = renderSteady (harness, harness.sine (1000.0f, amplitude, 24000));

    auto expectedAt = [] (float x)
    { return (cubicTanhCurve (x, 5.2f) * decibelsToGain (-5.0f) * 0.7f + 0.3f * x) * outputTrim; };
    const auto* samples = output.getReadPointer (0);

    // The curve is not monotonic on the negative side, so the extremes are looked for over the
    // whole range of the input.
    auto expectedHighest = expectedAt (0.0f), expectedLowest = expectedAt (0.0f);

    for (int k = -1000; k <= 1000; ++k)
    {
        const auto y = expectedAt (amplitude * (float) k / 1000.0f);
        expectedHighest = juce::jmax (expectedHighest, y);
        expectedLowest = juce::jmin (expectedLowest, y);
    }

    // The stage's filters are nearly flat here, and its peaks come within 1 % of the curve's.
    // Those filters carry a rounding noise of their own, a few 1e-4 of the signal, which any
    // change of one rounding before them draws anew, and an extreme over 12000 samples finds
    // it: 1.2 % leaves room for it.
    EXPECT_NEAR (*std::max_element (samples + 12000, samples + 24000) / expectedHighest, 1.0f, 0.012f);
    EXPECT_NEAR (*std::min_element (samples + 12000, samples + 24000) / expectedLowest, 1.0f, 0.012f);
}

// TAPE at 100 %: the detector's threshold is -40 dB; 10 dB above it the reduction is 7.5 dB, of
// which 2 dB (the most, at full drive) is made up. In QUORTER mode 70 % of that reduction enters
// the compression step, so a -30 dB tone comes out 3.45 dB lower, relative to one below the
// threshold, than the stage's linear colour alone would give.
TEST (RenderSaturation, TapeDetectorCompressesAboveItsThresholdWithCappedMakeUp)
{
    auto gainAt = [] (double levelDb)
    {
        RenderHarness harness (1);
        harness.set (ID::cleanMode, 1.0f);
        harness.set (ID::clipMode, 0.0f);
        harness.set (ID::inputGain, -3.0f);
        harness.set (ID::tapeMix, 100.0f);

        // A square wave at a quarter of the sample rate: its magnitude is constant, so the
        // detector's envelope settles on the level itself.
        const auto amplitude = (float) dbToGain (levelDb);
        const auto input =
            harness.signal (48000, [amplitude] (int i) { return (i & 2) == 0 ? amplitude : -amplitude; });
        const auto output = renderSteady (harness, input);
        return gainToDb (rmsOf (output, 0, 36000, 48000) / rmsOf (input, 0, 36000, 48000));
    };

    const auto quiet = gainAt (-56.0);
    const auto loud = gainAt (-30.0);
    EXPECT_NEAR (loud - quiet, -3.45, 0.35);
}

// For two channels each takes 0.1 % of the other after TAPE, scaled by the effective amount.
TEST (RenderSaturation, TapeCrosstalkMixesATenthOfAPercent)
{
    RenderHarness harness (2);
    useNeutralChain (harness);
    harness.set (ID::tapeMix, 100.0f);
    harness.prepare();

    auto buffer = harness.sine (500.0f, 0.2f, 24000);
    buffer.clear (1, 0, buffer.getNumSamples());
    harness.render (buffer);

    // The silent channel carries 0.001 of the other one, give or take its own tiny drift DC.
    auto cross = 0.0, own = 0.0;

    for (int i = 12000; i < 24000; ++i)
    {
        const auto left = (double) buffer.getSample (0, i);
        cross += (double) buffer.getSample (1, i) * left;
        own += left * left;
    }

    EXPECT_NEAR (cross / own, 0.001, 0.0001);

    // Without TAPE there is none.
    RenderHarness dry (2);
    useNeutralChain (dry);
    dry.prepare();
    auto silent = dry.sine (500.0f, 0.2f, 4096);
    silent.clear (1, 0, silent.getNumSamples());
    dry.render (silent);
    EXPECT_EQ (peakOf (silent, 1, 0, 4096), 0.0f);
}

namespace
{
/** Renders a loud tone in CLEAN mode while tapeMix follows the given steps: (block, percent). */
juce::AudioBuffer<float> renderTapeSteps (std::initializer_list<std::pair<int, float>> steps, int numBlocks)
{
    RenderHarness harness (1);
    harness.set (ID::cleanMode, 2.0f);
    harness.set (ID::clipMode, 0.0f);
    harness.set (ID::tapeMix, steps.begin()->second);
    harness.prepare();

    const auto block = harness.getBlockSize();
    auto output = harness.sine (220.0f, 0.9f, numBlocks * block);

    for (int b = 0; b < numBlocks; ++b)
    {
        for (const auto& step : steps)
            if (step.first == b && b > 0)
                harness.set (ID::tapeMix, step.second);

        juce::AudioBuffer<float> piece (output.getArrayOfWritePointers(), 1, b * block, block);
        harness.render (piece);
    }

    return output;
}

/** First sample from which the two renders agree exactly to the end. */
int firstSampleOfAgreement (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    auto i = a.getNumSamples();

    while (i > 0 && a.getSample (0, i - 1) == b.getSample (0, i - 1))
        --i;

    return i;
}
} // namespace

// Dropping from 1 % to 0.05 % keeps the effective amount at 0.05 % until 30 ms of blocks have
// passed (three blocks of 512 at 48 kHz), then it glides to 0 over 50 ms; once it is 0 the
// output is that of a processor that never had TAPE.
TEST (RenderSaturation, TapeSwitchesOffOnlyAfterItsThirtyMillisecondHold)
{
    const auto block = 512;
    const auto untouched = renderTapeSteps ({{0, 0.0f}}, 24);
    const auto dropped = renderTapeSteps ({{0, 1.0f}, {4, 0.05f}}, 24);

    const auto agreement = firstSampleOfAgreement (dropped, untouched);
    EXPECT_GE (agreement, (4 + 3) * block + 2300);
    EXPECT_LE (agreement, (4 + 3) * block + 2400);
}

// Between 0.07 % and 0.15 % the stage keeps its previous state: arriving there from below it
// stays off (the output is that of no TAPE at all), arriving from above it stays on.
TEST (RenderSaturation, TapeBetweenItsThresholdsKeepsItsState)
{
    const auto untouched = renderTapeSteps ({{0, 0.0f}}, 16);
    const auto fromBelow = renderTapeSteps ({{0, 0.0f}, {2, 0.1f}}, 16);
    const auto fromAbove = renderTapeSteps ({{0, 1.0f}, {2, 0.1f}}, 16);

    EXPECT_EQ (firstSampleOfAgreement (fromBelow, untouched), 0);
    EXPECT_EQ (firstSampleOfAgreement (fromAbove, untouched), 16 * 512);
}

// The depth shelf lifts the lows by the depth gain; it is designed for the smoothed gain in the
// first block after every preparation, and follows the knob block by block.
TEST (RenderSaturation, DepthShelfFollowsTheDepthGain)
{
    RenderHarness harness (1);
    useNeutralChain (harness);
    harness.set (ID::depthGain, 6.0f);
    harness.prepare();
    harness.prepare();

    auto gainDb = [&harness] (float frequency)
    {
        const auto input = harness.sine (frequency, 0.1f, 24000);
        const auto output = harness.rendered (input);
        // Less the +9 dB input gain of the neutral chain.
        return gainToDb (rmsOf (output, 0, 12000, 24000) / rmsOf (input, 0, 12000, 24000)) - 9.0;
    };

    EXPECT_NEAR (gainDb (20.0f), 6.0, 0.3);
    EXPECT_NEAR (gainDb (5000.0f), 0.0, 0.1);

    harness.set (ID::depthGain, -6.0f);
    EXPECT_NEAR (gainDb (20.0f), -6.0, 0.3);
}
