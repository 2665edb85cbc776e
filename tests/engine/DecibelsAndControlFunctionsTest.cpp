/*
 * Tests pin down the decibel-to-gain lookup and the engine's small control helpers with literal
 * cases: the table's entries and strict growth, clamping of out-of-range and NaN input, accuracy
 * between entries, the two-slope drive curve, a tolerance comparison that treats NaN as its own
 * value, the block-counted activity hold, step rounding, one-pole time constants and grow-only
 * scratch buffers. Each test calls the functions directly, so no state or call order links them.
 */
#include "engine/dsp/ControlFunctions.h"
#include "engine/dsp/Decibels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr auto infinity = std::numeric_limits<float>::infinity();
} // namespace

TEST (Decibels, TableHoldsRoundedGainsFromMinus60ToPlus60Decibels)
{
    EXPECT_EQ (decibelTable[0], 0.001f);
    EXPECT_EQ (decibelTable[5999], 0.998849f);
    EXPECT_EQ (decibelTable[6000], 1.0f);
    EXPECT_EQ (decibelTable[12000], 1000.0f);

    // Entry i stands for 0.01 i - 60 dB: entry 6000 is 0 dB (gain 1) and entry 12000 is +60 dB
    // (gain 1000), so the table holds 12001 entries across 120 dB.
    for (int i = 0; i < decibelTableSize; ++i)
    {
        const auto exact = std::pow (10.0, (0.01 * i - 60.0) / 20.0);
        // Six-decimal rounding plus the float's own rounding.
        ASSERT_NEAR ((double) decibelTable[(size_t) i], exact, 5.0e-7 + exact * 6.0e-8) << "entry " << i;

        // Starting the ordering check at the second entry keeps the comparison from reading before
        // the table; strict growth means no two neighbouring entries round to the same gain.
        if (i > 0)
        {
            ASSERT_GT (decibelTable[(size_t) i], decibelTable[(size_t) i - 1]) << "entry " << i;
        }
    }
}

TEST (Decibels, ConvertsKnownLevelsAndLimitsTheRange)
{
    struct Case
    {
        float decibels, gain, tolerance;
    };

    // The reference gains are rounded to six decimals.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},           {-60.0f, 0.001f, 0.0f},      {-60.01f, 0.001f, 0.0f},
        {-200.0f, 0.001f, 0.0f},      {-infinity, 0.001f, 0.0f},   {60.0f, 1000.0f, 0.0f},
        {75.0f, 1000.0f, 0.0f},       {infinity, 1000.0f, 0.0f},   {-0.01f, 0.998849f, 1.0e-6f},
        {3.0f, 1.412538f, 1.0e-6f},   {-6.0f, 0.501187f, 1.0e-6f}, {-24.0f, 0.063096f, 1.0e-6f},
        {24.0f, 15.848932f, 1.0e-5f}, {-72.0f, 0.001f, 0.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.decibels);
        // A zero tolerance marks the clamped and exact cases, which must equal the table's end or
        // centre entry exactly; the rest are compared against six-decimal references.
        if (c.tolerance == 0.0f)
        {
            EXPECT_EQ (decibelsToGain (c.decibels), c.gain);
        }
        else
        {
            EXPECT_NEAR (decibelsToGain (c.decibels), c.gain, c.tolerance);
        }
    }
}

TEST (Decibels, InterpolatesSmoothlyBetweenEntries)
{
    // A step of 0.0037 dB is not a multiple of the 0.01 dB spacing, so the sweep lands at many
    // different fractions between entries and tests the interpolation, not just the stored points.
    for (auto decibels = -59.999; decibels < 60.0; decibels += 0.0037)
    {
        const auto exact = std::pow (10.0, decibels / 20.0);
        ASSERT_NEAR ((double) decibelsToGain ((float) decibels), exact, 1.0e-6 + exact * 3.0e-6) << decibels;
    }
}

TEST (Decibels, InputsAtTheEdgesOfTheTableStayInside)
{
    // NaN fails every comparison; it must still give a gain from the table, not an index.
    EXPECT_EQ (decibelsToGain (notANumber), 0.001f);

    // The largest floats below +60 dB make the index land on the very last entry.
    auto decibels = 60.0f;
    // Each nextafter towards zero moves down by one float, so 64 steps cover the last few values
    // below +60 dB, where the interpolation index could reach past the final entry.
    for (int step = 0; step < 64; ++step)
    {
        decibels = std::nextafter (decibels, 0.0f);
        const auto gain = decibelsToGain (decibels);
        ASSERT_GE (gain, 999.0f) << decibels;
        ASSERT_LE (gain, 1000.0f) << decibels;
    }

    // Just above -60 dB the gain must join the first entry without a jump.
    EXPECT_NEAR (decibelsToGain (std::nextafter (-60.0f, 0.0f)), 0.001f, 1.0e-9f);
}

TEST (DriveCurve, IsGentleBelowHalfAndSteeperAbove)
{
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f}, {0.25f, 0.125f}, {0.5f, 0.25f}, {0.75f, 0.625f}, {1.0f, 1.0f}};
    for (const auto& [amount, drive] : cases)
        EXPECT_FLOAT_EQ (driveCurve (amount), drive) << amount;

    // h is a finite-difference step: the cases give a slope of 0.25 / 0.5 = 0.5 below half and (1
    // - 0.25) / 0.5 = 1.5 above it, and both one-sided slopes must match at 0.5 itself.
    constexpr auto h = 1.0e-3f;
    EXPECT_NEAR (driveCurve (std::nextafter (0.5f, 0.0f)), 0.25f, 1.0e-6f);
    EXPECT_NEAR ((driveCurve (0.5f) - driveCurve (0.5f - h)) / h, 0.5f, 1.0e-3f);
    EXPECT_NEAR ((driveCurve (0.5f + h) - driveCurve (0.5f)) / h, 1.5f, 1.0e-3f);
}

TEST (DiffersBeyond, TreatsNaNAsAValueOfItsOwn)
{
    struct Case
    {
        float a, b, tolerance;
        bool differs;
    };

    // The 0.5 against 0.4985 case differs by 0.0015, just past 0.001; 44100 against 44100.5 shows
    // that a tight tolerance still flags a half-unit change on a large value.
    const Case cases[] = {
        {notANumber, notANumber, 0.001f, false}, {notANumber, 1.0f, 0.001f, true}, {1.0f, notANumber, 0.001f, true},
        {1.0f, 1.0005f, 0.001f, false},          {1.0f, 1.0015f, 0.001f, true},    {0.5f, 0.4985f, 0.001f, true},
        {44100.0f, 44100.5f, 1.0e-6f, true},     {0.0f, 0.0f, 0.0f, false},        {infinity, 1.0f, 0.001f, true},
    };

    for (const auto& c : cases)
        EXPECT_EQ (differsBeyond (c.a, c.b, c.tolerance), c.differs) << c.a << " vs " << c.b;
}

TEST (ActivityHold, RearmsWhileAnAmountIsAudibleAndCountsDownByBlocks)
{
    struct Case
    {
        int counterBefore;
        float target, smoothed;
        int blockLength, hold;
        int counterAfter;
        bool active;
    };

    // Worked cases: a counter of 1104 loses one 64-sample block and reaches 1040; 64 reaches 0 and
    // reports inactive; 30 stops at 0 instead of going negative; a counter already below zero is
    // left as it is.
    const Case cases[] = {
        {0, 0.0f, 0.0f, 64, 1104, 0, false},       // silent stays silent, counter untouched
        {0, 1.0e-5f, 1.0e-5f, 64, 1104, 0, false}, // the threshold itself is silent
        {0, 0.5f, 0.0f, 64, 1104, 1104, true},     // a new target re-arms
        {10, 0.0f, 2.0e-5f, 64, 1104, 1104, true}, // a fading smoothed amount re-arms
        {1104, 0.0f, 0.0f, 64, 1104, 1040, true},  {64, 0.0f, 0.0f, 64, 1104, 0, false},
        {30, 0.0f, 0.0f, 64, 1104, 0, false}, // never below zero
        {-5, 0.0f, 0.0f, 64, 1104, -5, false},
    };

    for (const auto& c : cases)
    {
        auto counter = c.counterBefore;
        EXPECT_EQ (stepActivityHold (counter, c.target, c.smoothed, c.blockLength, c.hold), c.active);
        EXPECT_EQ (counter, c.counterAfter);
    }
}

TEST (ControlFunctions, RoundToStepRoundsHalvesAwayFromZero)
{
    struct Case
    {
        double value, step, rounded;
    };

    // -0.25 is exactly half a 0.5 step and goes to -0.5, and 1235 goes to 1240, so ties move away
    // from zero in both signs.
    const Case cases[] = {{1.26, 0.1, 1.3},       {-0.25, 0.5, -0.5},     {0.74, 0.5, 0.5},
                          {1234.0, 10.0, 1230.0}, {1235.0, 10.0, 1240.0}, {0.0, 0.1, 0.0}};

    for (const auto& c : cases)
        EXPECT_NEAR (roundToStep (c.value, c.step), c.rounded, 1.0e-12) << c.value;
}

TEST (ControlFunctions, TimeConstantsReachOneMinusOneOverEAfterTheirTime)
{
    // The time argument is in milliseconds: 1000 ms at 48 kHz is 48000 samples, giving
    // exp(-1/48000), and 2 ms is 96 samples.
    EXPECT_FLOAT_EQ (timeConstantCoefficient (1000.0, 48000.0), (float) std::exp (-1.0 / 48000.0));
    EXPECT_FLOAT_EQ (timeConstantIncrement (2.0, 48000.0), (float) (1.0 - std::exp (-1.0 / 96.0)));

    // A follower stepped for the time constant's length covers 63.2 % of a step.
    const auto a = timeConstantCoefficient (10.0, 48000.0);
    const auto k = timeConstantIncrement (10.0, 48000.0);
    auto y = 0.0f, z = 0.0f;

    // 480 samples are 10 ms at 48 kHz; the coefficient form (1 - a) and the increment k must both
    // cover 1 - 1/e, about 63.2 %, of a unit step.
    for (int i = 0; i < 480; ++i)
    {
        y = y + (1.0f - a) * (1.0f - y);
        z = z + k * (1.0f - z);
    }

    EXPECT_NEAR (y, 1.0f - std::exp (-1.0f), 1.0e-4f);
    EXPECT_NEAR (z, y, 1.0e-5f);
}

TEST (ControlFunctions, ScratchBuffersOnlyGrow)
{
    std::vector<float> buffer;
    ensureScratchSize (buffer, 100);
    EXPECT_EQ (buffer.size(), 100u);

    // Keeping the data pointer shows that smaller or zero requests neither shrink nor reallocate
    // the buffer.
    const auto* data = buffer.data();
    ensureScratchSize (buffer, 10);
    ensureScratchSize (buffer, 0);
    EXPECT_EQ (buffer.size(), 100u);
    EXPECT_EQ (buffer.data(), data);
}
