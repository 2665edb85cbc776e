// The renderer's set-up and input stage, measured on rendered audio.

#include "RenderHarness.h"
#include "engine/ParameterIds.h"
#include "engine/dsp/Decibels.h"
#include "engine/dsp/LinearSmoother.h"

#include <gtest/gtest.h>

namespace ID = ParameterIds;

namespace
{
/** Settings under which everything but the stage under test passes the signal (nearly)
    unchanged: CLEAN mode (no pre-shaper, trims of -9 and +9 dB, no saturation trim), limiter
    off. */
void useNeutralChain (RenderHarness& harness)
{
    harness.set (ID::cleanMode, 2.0f);
    harness.set (ID::clipMode, 0.0f);
}

/** The gain of CLEAN mode's input and output trims together, as the renderer applies them. */
float cleanTrims() { return decibelsToGain (-9.0f) * decibelsToGain (9.0f); }
} // namespace

TEST (RenderInputStage, DefaultChainIsThePreShaperAndTheQuorTrims)
{
    RenderHarness harness;
    harness.prepare();

    const auto input = harness.sine (200.0f, 0.5f, 4096);
    const auto output = harness.rendered (input);
    const auto trims = decibelsToGain (0.45f) * decibelsToGain (0.21f);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            const auto x = input.getSample (c, i);
            ASSERT_NEAR (output.getSample (c, i), x / (0.1f * std::abs (x) + 1.0f) * trims, 2.0e-6f) << "sample " << i;
        }
}

TEST (RenderInputStage, BlockOfNoSamplesChangesNoState)
{
    auto renderWithEmptyBlock = [] (bool withEmptyBlock)
    {
        RenderHarness harness;
        harness.set (ID::tapeMix, 40.0f);
        harness.prepare();

        auto first = harness.sine (300.0f, 0.4f, 2048);
        harness.render (first);

        // A new target set just before the empty block must not start its ramp there.
        harness.set (ID::tubeMix, 60.0f);
        harness.set (ID::lowCutFreq, 200.0f);

        if (withEmptyBlock)
        {
            juce::AudioBuffer<float> empty (2, 0);
            juce::MidiBuffer midi;
            harness.getProcessor().processBlock (empty, midi);
        }

        return harness.rendered (harness.sine (300.0f, 0.4f, 4096));
    };

    const auto expected = renderWithEmptyBlock (false);
    const auto actual = renderWithEmptyBlock (true);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (actual.getSample (c, i), expected.getSample (c, i)) << "channel " << c << " sample " << i;
}

namespace
{
struct CutFilterRamp
{
    const char* id;
    float onValue;
    juce::dsp::StateVariableTPTFilterType type;
    bool atOutput;
    int cornerRampSamples, weightRampSamples;
    float offCorner;
};
} // namespace

// Switching a cut filter on fades its weight in (40 ms for the high-passes, 30 ms for the
// low-passes) while its corner glides from the OFF corner (100 ms and 25 ms).
TEST (RenderInputStage, CutFiltersFadeInWhileTheirCornersGlide)
{
    using Type = juce::dsp::StateVariableTPTFilterType;
    const CutFilterRamp cases[] = {
        {ID::lowCutFreq, 100.0f, Type::highpass, false, 4800, 1920, 10.0f},
        {ID::highCutFreq, 2000.0f, Type::lowpass, false, 1200, 1440, 20000.0f},
        {ID::outputHpf, 100.0f, Type::highpass, true, 4800, 1920, 10.0f},
        {ID::outputLpf, 2000.0f, Type::lowpass, true, 1200, 1440, 20000.0f},
    };

    for (const auto& ramp : cases)
    {
        SCOPED_TRACE (ramp.id);
        RenderHarness harness (1);
        useNeutralChain (harness);
        harness.prepare();

        const auto switchAt = 4 * harness.getBlockSize();
        const auto total = switchAt + 6000;
        juce::Random random (3);
        auto input = harness.signal (total, [&] (int) { return 0.5f * (random.nextFloat() * 2.0f - 1.0f); });

        juce::AudioBuffer<float> output (input);
        juce::AudioBuffer<float> head (output.getArrayOfWritePointers(), 1, 0, switchAt);
        harness.render (head);
        harness.set (ramp.id, ramp.onValue);
        juce::AudioBuffer<float> tail (output.getArrayOfWritePointers(), 1, switchAt, total - switchAt);
        harness.render (tail);

        // The same filter, driven by the same ramps, on the same signal.
        juce::dsp::StateVariableTPTFilter<float> filter;
        filter.prepare ({harness.getSampleRate(), 1, 1});
        filter.setType (ramp.type);
        filter.setResonance (0.707f);
        filter.setCutoffFrequency (ramp.offCorner);
        LinearSmoother corner, weight;
        corner.setCurrentAndTargetValue (ramp.offCorner);
        corner.reset (ramp.cornerRampSamples);
        weight.setCurrentAndTargetValue (0.0f);
        weight.reset (ramp.weightRampSamples);

        for (int i = 0; i < total; ++i)
        {
            if (i == switchAt)
            {
                corner.setTargetValue (ramp.onValue);
                weight.setTargetValue (1.0f);
            }

            auto x = input.getSample (0, i) * (ramp.atOutput ? cleanTrims() : decibelsToGain (-9.0f));
            filter.setCutoffFrequency (corner.getNextValue());
            const auto y = filter.processSample (0, x);
            x = x + (y - x) * weight.getNextValue();
            const auto expected = ramp.atOutput ? x : x * decibelsToGain (9.0f);

            ASSERT_NEAR (output.getSample (0, i), expected, 2.0e-5f) << "sample " << i;
        }
    }
}

// QUOR to CLEAN: the input and output trims glide over 23 ms, the saturation trim over 30 ms.
TEST (RenderInputStage, ModeSwitchGlidesTheTrims)
{
    RenderHarness harness (1);
    harness.prepare();

    const auto switchAt = 2 * harness.getBlockSize();
    const auto level = 0.001f;
    auto output = harness.signal (switchAt + 3000, [&] (int) { return level; });
    juce::AudioBuffer<float> head (output.getArrayOfWritePointers(), 1, 0, switchAt);
    harness.render (head);
    harness.set (ID::cleanMode, 2.0f);
    juce::AudioBuffer<float> tail (output.getArrayOfWritePointers(), 1, switchAt, output.getNumSamples() - switchAt);
    harness.render (tail);

    auto expectedDb = [&] (int i)
    {
        const auto trimStep = juce::jlimit (0.0, 1.0, (i - switchAt + 1) / 1104.0);
        const auto satStep = juce::jlimit (0.0, 1.0, (i - switchAt + 1) / 1439.0);
        const auto inputTrim = -9.0 * trimStep;
        const auto outputTrim = 0.21 + (9.0 - 0.21) * trimStep;
        const auto satTrim = 0.45 * (1.0 - satStep);
        const auto preShaper = gainToDb (1.0 / (0.1 * (1.0 - trimStep) * (double) level + 1.0));
        return inputTrim + outputTrim + satTrim + preShaper;
    };

    for (const auto i : {0, switchAt - 1, switchAt, switchAt + 300, switchAt + 800, switchAt + 1103, switchAt + 1200,
                         switchAt + 1438, switchAt + 2900})
        EXPECT_NEAR (gainToDb ((double) (output.getSample (0, i) / level)), expectedDb (i), 0.002) << "sample " << i;
}

// With the tone at +6, CLARITY lifts a 10 kHz tone more than TILT; switching clarityOn
// crossfades between the two over 20 ms.
TEST (RenderInputStage, ToneModeSwitchCrossfadesTiltAndClarity)
{
    auto gainDbOver = [] (const juce::AudioBuffer<float>& out, const juce::AudioBuffer<float>& in, int start, int end)
    { return gainToDb (rmsOf (out, 0, start, end) / rmsOf (in, 0, start, end)); };

    RenderHarness harness (1);
    useNeutralChain (harness);
    harness.set (ID::toneTilt, 6.0f);
    harness.prepare();

    const auto block = harness.getBlockSize();
    const auto input = harness.sine (10000.0f, 0.05f, 24 * block);
    auto output = input;
    juce::AudioBuffer<float> head (output.getArrayOfWritePointers(), 1, 0, 12 * block);
    harness.render (head);
    harness.set (ID::clarityOn, 0.0f);
    juce::AudioBuffer<float> tail (output.getArrayOfWritePointers(), 1, 12 * block, 12 * block);
    harness.render (tail);

    const auto clarityDb = gainDbOver (output, input, 8 * block, 12 * block);
    const auto tiltDb = gainDbOver (output, input, 16 * block, 24 * block);
    const auto halfwayDb = gainDbOver (output, input, 12 * block + 380, 12 * block + 580);

    // CLARITY: half of a +12 dB shelf at 4 kHz; TILT: half of +-6 dB shelves at 550 Hz.
    EXPECT_NEAR (clarityDb, 7.2, 1.0);
    EXPECT_NEAR (tiltDb, 3.4, 1.0);
    EXPECT_GT (clarityDb - tiltDb, 2.5);
    EXPECT_LT (halfwayDb, clarityDb - 0.5);
    EXPECT_GT (halfwayDb, tiltDb + 0.5);
}
