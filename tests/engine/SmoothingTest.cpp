/*
 * Tests the linear smoother and the helpers that turn it into a block of values. A ramp's length
 * comes from the sample rate times the ramp time, and targets close to the current one are
 * ignored. fillSmoothedBuffer and fillSmoothedGainBuffer hand back either one constant or
 * per-sample values written into the caller's buffer. Each fill advances the smoother's countdown,
 * so the tests read blocks in order after seeding with reset and setCurrentAndTargetValue.
 */
#include "engine/dsp/Decibels.h"
#include "engine/dsp/SmoothedBlock.h"

#include <gtest/gtest.h>

#include <cmath>

// 48000 times (double) 0.03f lies just under 1440 and floors to 1439, while the double 0.03 gives
// 1440; 10 Hz for 0.05 s is half a sample and floors to 0.
TEST (LinearSmoother, RampLengthIsTheFloorOfRateTimesTime)
{
    struct Case
    {
        double sampleRate, seconds;
        int samples;
    };

    // Times given as floats widen to doubles just below their decimal value.
    const Case cases[] = {
        {48000.0, (double) 0.012f, 576},
        {48000.0, (double) 0.02f, 959},
        {48000.0, (double) 0.023f, 1104},
        {48000.0, (double) 0.025f, 1200},
        {48000.0, (double) 0.03f, 1439},
        {48000.0, (double) 0.05f, 2400},
        {48000.0, (double) 0.09f, 4320},
        {48000.0, (double) 0.1f, 4800},
        {48000.0, 0.04, 1920},
        {48000.0, 0.03, 1440},
        {10.0, 0.05, 0},
    };

    for (const auto& c : cases)
    {
        LinearSmoother smoother;
        smoother.reset (c.sampleRate, c.seconds);
        EXPECT_EQ (smoother.getRampLengthInSamples(), c.samples) << c.sampleRate << " Hz, " << c.seconds << " s";
    }
}

TEST (LinearSmoother, IgnoresATargetApproximatelyEqualToTheCurrentOne)
{
    LinearSmoother smoother;
    smoother.reset (100);
    smoother.setCurrentAndTargetValue (1.0f);

    // The next float above 1 counts as the same target, so no ramp starts and the stored target
    // stays exactly 1.
    smoother.setTargetValue (std::nextafter (1.0f, 2.0f));
    EXPECT_FALSE (smoother.isSmoothing());
    EXPECT_EQ (smoother.getTargetValue(), 1.0f);

    // Below the smallest normal float counts as equal to zero.
    smoother.setCurrentAndTargetValue (0.0f);
    smoother.setTargetValue (1.0e-39f);
    EXPECT_FALSE (smoother.isSmoothing());

    // A real change starts a ramp; re-sending its target mid-ramp neither restarts nor stops it.
    smoother.setTargetValue (2.0f);
    EXPECT_EQ (smoother.getCountdown(), 100);
    smoother.skip (40);
    // Forty samples into a 100-sample ramp, a near-equal target leaves the countdown at 60 and the
    // target at 2.
    smoother.setTargetValue (std::nextafter (2.0f, 3.0f));
    EXPECT_EQ (smoother.getCountdown(), 60);
    EXPECT_EQ (smoother.getTargetValue(), 2.0f);

    // A target 0.001 away is a real change and starts a full 100-sample ramp again.
    smoother.setTargetValue (2.001f);
    EXPECT_EQ (smoother.getCountdown(), 100);
}

TEST (LinearSmoother, WithoutRampLengthJumpsToEachTarget)
{
    LinearSmoother smoother;
    // With no ramp length the smoother reaches each target at once, so every block below is one
    // constant.
    smoother.reset (10.0, 0.05); // shorter than one sample
    smoother.setCurrentAndTargetValue (0.0f);

    std::vector<float> buffer (8);
    for (const auto target : {1.0f, -3.0f, 0.25f})
    {
        smoother.setTargetValue (target);
        const auto block = fillSmoothedBuffer (8, smoother, buffer);
        EXPECT_FALSE (block.isRamp);
        EXPECT_EQ (block.values, nullptr);
        EXPECT_EQ (block.value, target);
    }
}

TEST (SmoothedBlock, SettledSmootherGivesOneConstant)
{
    LinearSmoother smoother;
    smoother.reset (16);
    smoother.setCurrentAndTargetValue (0.75f);

    std::vector<float> buffer (4, -1.0f);
    const auto block = fillSmoothedBuffer (64, smoother, buffer);

    EXPECT_FALSE (block.isRamp);
    EXPECT_EQ (block.values, nullptr);
    EXPECT_EQ (block.value, 0.75f);
    // A constant block answers its single value at any index, even past the buffer's size.
    EXPECT_EQ (block.valueAt (63), 0.75f);
    // A settled smoother writes nothing, so the four-element buffer is not resized to the
    // 64-sample block.
    EXPECT_EQ (buffer.size(), 4u); // untouched
}

TEST (SmoothedBlock, RampFillsPerSampleValuesWithoutReallocatingAndEndsSettled)
{
    LinearSmoother smoother;
    smoother.reset (4);
    smoother.setCurrentAndTargetValue (0.0f);
    smoother.setTargetValue (1.0f);

    std::vector<float> buffer;
    // The ramp's values must land in this reserved storage, which the block's pointer is checked
    // against.
    buffer.reserve (512);
    const auto* storage = buffer.data();

    const auto block = fillSmoothedBuffer (6, smoother, buffer);
    ASSERT_TRUE (block.isRamp);
    EXPECT_EQ (block.values, storage);

    // Four steps from 0 to 1 move 0.25 per sample; once the countdown ends, the remaining samples
    // hold the target.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_FLOAT_EQ (block.valueAt (i), expected[i]) << i;

    const auto next = fillSmoothedBuffer (6, smoother, buffer);
    EXPECT_FALSE (next.isRamp);
    EXPECT_EQ (next.value, 1.0f);
}

TEST (SmoothedBlock, PartOfARampLeavesTheRestForTheNextBlock)
{
    LinearSmoother smoother;
    smoother.reset (8);
    smoother.setCurrentAndTargetValue (0.0f);
    smoother.setTargetValue (1.0f);

    std::vector<float> buffer (512);
    const auto first = fillSmoothedBuffer (4, smoother, buffer);
    EXPECT_FLOAT_EQ (first.valueAt (3), 0.5f);
    // Eight steps of 0.125 reach 0.5 after four samples, leaving four for the next block.
    EXPECT_EQ (smoother.getCountdown(), 4);

    const auto second = fillSmoothedBuffer (4, smoother, buffer);
    ASSERT_TRUE (second.isRamp);
    // The second block resumes from 0.5, so its first sample is 0.625.
    EXPECT_FLOAT_EQ (second.valueAt (0), 0.625f);
    EXPECT_EQ (second.valueAt (3), 1.0f);
}

TEST (SmoothedBlock, GainBlocksConvertDecibelsPerSample)
{
    LinearSmoother smoother;
    smoother.reset (3);
    smoother.setCurrentAndTargetValue (-6.0f);

    std::vector<float> buffer (16);
    const auto constant = fillSmoothedGainBuffer (16, smoother, buffer);
    EXPECT_FALSE (constant.isRamp);
    EXPECT_EQ (constant.value, decibelsToGain (-6.0f));

    smoother.setTargetValue (0.0f);
    // The ramp from -6 to 0 dB moves 2 dB per sample and converts each sample to gain, so the
    // third sample is 0 dB, a gain of exactly 1.
    const auto ramp = fillSmoothedGainBuffer (4, smoother, buffer);
    ASSERT_TRUE (ramp.isRamp);
    EXPECT_FLOAT_EQ (ramp.valueAt (0), decibelsToGain (-4.0f));
    EXPECT_FLOAT_EQ (ramp.valueAt (1), decibelsToGain (-2.0f));
    EXPECT_EQ (ramp.valueAt (2), 1.0f);
    EXPECT_EQ (ramp.valueAt (3), 1.0f);
    EXPECT_EQ (smoother.getCurrentValue(), 0.0f); // the smoother itself moves in decibels
}
