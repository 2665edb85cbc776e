// The output stage, measured on rendered audio: texture, limiter, bypass and global mix,
// automatic gain, peak levels and the automatic gain's debug text.

#include "RenderHarness.h"
#include "engine/ParameterIds.h"
#include "engine/dsp/Decibels.h"

#include <gtest/gtest.h>

namespace ID = ParameterIds;

namespace
{
/** Renders blocks of the input, applying the change before the block whose index it names. */
juce::AudioBuffer<float> renderWithChangeAt (RenderHarness& harness, const juce::AudioBuffer<float>& input,
                                             int changeBlock, const std::function<void()>& change)
{
    auto output = input;
    const auto block = harness.getBlockSize();

    for (int start = 0, b = 0; start < output.getNumSamples(); start += block, ++b)
    {
        if (b == changeBlock)
            change();

        juce::AudioBuffer<float> piece (output.getArrayOfWritePointers(), output.getNumChannels(), start,
                                        juce::jmin (block, output.getNumSamples() - start));
        harness.render (piece);
    }

    return output;
}

void expectIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0)
{
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = from; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "channel " << c << " sample " << i;
}
} // namespace

// The texture switch on with amount 0 leaves the signal alone, but its noise phases run on: the
// texture heard after raising the amount continues from where they got to.
TEST (RenderOutputStage, TextureAtAmountZeroPassesTheSignalButRunsItsPhases)
{
    auto render = [] (bool onAtZero)
    {
        RenderHarness harness;
        harness.getProcessor().setV3Amount (0.0f);
        harness.getProcessor().setV3Enabled (onAtZero);
        harness.prepare();
        auto first = harness.rendered (harness.sine (330.0f, 0.5f, 48000));

        harness.getProcessor().setV3Amount (5.0f);
        harness.getProcessor().setV3Enabled (true);
        auto second = harness.rendered (harness.sine (330.0f, 0.5f, 8192));
        return std::make_pair (first, second);
    };

    const auto off = render (false);
    const auto atZero = render (true);

    expectIdentical (atZero.first, off.first);

    auto differs = false;

    for (int i = 0; i < 8192 && !differs; ++i)
        differs = atZero.second.getSample (0, i) != off.second.getSample (0, i);

    EXPECT_TRUE (differs);
}

// A full-scale sine driven 3 dB into the limiter comes out at about -0.01 dB and never above
// -0.003 dB, in both modes.
TEST (RenderOutputStage, LimiterHoldsAFullScaleSineUnderItsCeiling)
{
    for (const auto mode : {1.0f, 2.0f})
    {
        SCOPED_TRACE (mode);
        RenderHarness harness;
        harness.set (ID::cleanMode, 2.0f);
        harness.set (ID::clipMode, mode);
        harness.set (ID::outputGain, 3.0f);
        harness.prepare();

        const auto output = harness.rendered (harness.sine (997.0f, 1.0f, 48000));

        for (int c = 0; c < 2; ++c)
        {
            EXPECT_LE (peakOf (output, c, 0, 48000), 0.9996546f);
            EXPECT_NEAR (gainToDb ((double) peakOf (output, c, 24000, 48000)), -0.01, 0.006);
        }
    }
}

// From SAFE to OFF the limiter keeps working with a weight that falls over 23 ms; afterwards the
// signal passes unlimited.
TEST (RenderOutputStage, LimiterFadesOutOverTwentyThreeMilliseconds)
{
    RenderHarness harness (1);
    harness.set (ID::cleanMode, 2.0f);
    harness.set (ID::outputGain, 6.0f);
    harness.prepare();

    const auto block = harness.getBlockSize();
    const auto input = harness.sine (1000.0f, 1.0f, 20 * block);
    const auto output = renderWithChangeAt (harness, input, 10, [&] { harness.set (ID::clipMode, 0.0f); });

    const auto switchAt = 10 * block;
    const auto limited = peakOf (output, 0, switchAt - block, switchAt);
    const auto early = peakOf (output, 0, switchAt, switchAt + 96);
    const auto middle = peakOf (output, 0, switchAt + 500, switchAt + 600);
    const auto free = peakOf (output, 0, switchAt + 1104, switchAt + 2048);

    EXPECT_LE (limited, 0.9996546f);
    EXPECT_LT (early, 1.2f);
    EXPECT_GT (middle, early + 0.2f);
    EXPECT_LT (middle, free - 0.2f);
    EXPECT_NEAR (free, 2.0f, 0.05f);
}

// Bypass is a 30 ms crossfade to the dry input; after it the output is the input exactly,
// whatever the mix and every stage do.
TEST (RenderOutputStage, BypassReachesTheDryInputExactlyAfterThirtyMilliseconds)
{
    RenderHarness harness;
    harness.set (ID::tubeMix, 80.0f);
    harness.set (ID::tapeMix, 60.0f);
    harness.set (ID::globalMix, 70.0f);
    harness.set (ID::autoGainOn, 1.0f);
    harness.prepare();

    const auto block = harness.getBlockSize();
    const auto input = harness.sine (440.0f, 0.7f, 12 * block);
    const auto output = renderWithChangeAt (harness, input, 4, [&] { harness.set (ID::bypassOn, 1.0f); });

    EXPECT_NE (output.getSample (0, 4 * block + 600), input.getSample (0, 4 * block + 600));
    expectIdentical (output, input, 4 * block + 1440);
}

// globalMix 0 % passes the dry input and still reports its peak.
TEST (RenderOutputStage, GlobalMixAtZeroPassesTheDryInputAndMetersIt)
{
    RenderHarness harness;
    harness.set (ID::globalMix, 0.0f);
    harness.set (ID::fetMix, 100.0f);
    harness.set (ID::neveMix, 100.0f);
    harness.prepare();

    const auto input = harness.sine (250.0f, 0.5f, 4096);
    const auto output = harness.rendered (input);

    expectIdentical (output, input);
    EXPECT_FLOAT_EQ (harness.getProcessor().getOutputPeakDb (0), 20.0f * std::log10 (peakOf (input, 0, 3584, 4096)));
}

// With input and output below -72 dB the gate stays closed, the gain stays at unity and the
// output is raised by the +0.5 dB make-up only.
TEST (RenderOutputStage, AutoGainOnSilenceAddsOnlyItsMakeUp)
{
    auto render = [] (bool autoGain)
    {
        RenderHarness harness (1);
        harness.set (ID::cleanMode, 2.0f);
        harness.set (ID::autoGainOn, autoGain ? 1.0f : 0.0f);
        harness.prepare();
        auto output = harness.rendered (harness.sine (1000.0f, (float) dbToGain (-80.0), 24000));
        return std::make_pair (output, harness.getProcessor().getAutoGainDebugText());
    };

    const auto off = render (false);
    const auto on = render (true);

    for (int i = 100; i < 24000; i += 11)
        ASSERT_NEAR (on.first.getSample (0, i), off.first.getSample (0, i) * 1.0592537f, 1.0e-9f) << i;

    EXPECT_TRUE (on.second.contains ("rms cur/tgt 1.000 / 1.000\n"));
    EXPECT_TRUE (on.second.contains ("gate 0.000 closed\n"));
}

// A chain 20 dB louder than its input is brought down by 20 dB (then raised by 0.5 dB); a
// difference beyond 24 dB is matched only up to 24 dB.
TEST (RenderOutputStage, AutoGainMatchesALouderChainUpToTwentyFourDb)
{
    struct Case
    {
        float inputGainDb, depthDb;
    };

    auto chainGainDb = [] (const Case& c, bool autoGain)
    {
        RenderHarness harness (1);
        harness.set (ID::cleanMode, 2.0f);
        harness.set (ID::clipMode, 0.0f);
        harness.set (ID::inputGain, c.inputGainDb);
        harness.set (ID::depthGain, c.depthDb);
        harness.set (ID::autoGainOn, autoGain ? 1.0f : 0.0f);
        harness.prepare();

        // 25 Hz sits under the depth shelf's 90 Hz corner, where the depth adds most of its gain.
        const auto input = harness.sine (25.0f, (float) dbToGain (-50.0), 96000);
        const auto output = harness.rendered (input);
        return gainToDb (rmsOf (output, 0, 72000, 96000) / rmsOf (input, 0, 72000, 96000));
    };

    for (const auto& c : {Case{20.0f, 0.0f}, Case{24.0f, 24.0f}})
    {
        const auto unmatched = chainGainDb (c, false);
        SCOPED_TRACE (unmatched);
        EXPECT_NEAR (chainGainDb (c, true), unmatched - juce::jmin (unmatched, 24.0) + 0.5, 0.2);
    }
}

// Turning the input gain by 1 dB makes the match follow with its fast (4 ms) increments for the
// next 90 ms; a mode change of about the same level is not a tracked change and is followed at
// the normal pace (22 ms falls).
TEST (RenderOutputStage, AutoGainFollowsAnInputGainChangeQuickly)
{
    auto errorAfterChange = [] (bool inputGainChange)
    {
        RenderHarness harness (1);
        harness.set (ID::cleanMode, 2.0f);
        harness.set (ID::clipMode, 0.0f);
        harness.set (ID::autoGainOn, 1.0f);
        harness.set (ID::inputGain, 10.0f);
        harness.prepare();

        const auto block = harness.getBlockSize();
        const auto input = harness.sine (1000.0f, 0.01f, 200 * block);
        const auto output = renderWithChangeAt (harness, input, 100,
                                                [&]
                                                {
                                                    if (inputGainChange)
                                                        harness.set (ID::inputGain, 11.0f);
                                                    else
                                                        harness.set (ID::cleanMode, 1.0f);
                                                });

        auto sum = 0.0;
        for (int start = 100 * block + 1200; start < 100 * block + 4800; start += 240)
            sum += std::abs (gainToDb (rmsOf (output, 0, start, start + 240) / rmsOf (input, 0, start, start + 240)) -
                             0.5);
        return sum;
    };

    EXPECT_LT (errorAfterChange (true), 0.5 * errorAfterChange (false));
}

TEST (RenderOutputStage, PeakLevelsOfMonoLeaveTheSecondUntouched)
{
    RenderHarness mono (1);
    mono.prepare();
    mono.rendered (mono.sine (500.0f, 0.25f, 2048));
    EXPECT_GT (mono.getProcessor().getOutputPeakDb (0), -20.0f);
    EXPECT_EQ (mono.getProcessor().getOutputPeakDb (1), -100.0f);

    RenderHarness stereo (2);
    stereo.set (ID::cleanMode, 2.0f);
    stereo.set (ID::clipMode, 0.0f);
    stereo.prepare();
    auto input = stereo.signal (1024, [] (int) { return 1.0e-6f; });
    input.clear (0, 0, 1024);
    stereo.render (input);

    // Silence reads as the floor; levels below -100 dB are reported as they are.
    EXPECT_EQ (stereo.getProcessor().getOutputPeakDb (0), -100.0f);
    EXPECT_NEAR (stereo.getProcessor().getOutputPeakDb (1), -120.0f, 0.01f);
}

TEST (RenderOutputStage, AutoGainDebugTextListsTheMatchState)
{
    RenderHarness harness (1);
    harness.prepare();

    EXPECT_EQ (
        harness.getProcessor().getAutoGainDebugText(),
        "AG dbg\nrms cur/tgt 1.000 / 1.000\ngate 0.000 closed\npeak factor 1.000\ndry/wet env -100.0 / -100.0 dB");
}
