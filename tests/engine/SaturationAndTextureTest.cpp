#include "SaturationCurveModels.h"
#include "engine/dsp/TextureNoise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>

TEST (SaturationCurves, MatchTheirShapes)
{
    struct Case
    {
        const char* name;
        std::function<float (float)> curve;
        std::function<double (double)> reference;
    };

    const Case cases[] = {
        {"cubicTanh", [] (float x) { return cubicTanhCurve (x, 2.5f); },
         [] (double x)
         {
             const auto a = 2.5 * x;
             return std::tanh (a + 0.3 * a * a - 0.1 * a * a * a);
         }},
        {"softCubicTanh", [] (float x) { return softCubicTanhCurve (x, 1.75f); },
         [] (double x)
         {
             const auto a = 1.75 * x;
             return std::tanh (a - 0.333 * a * a * a + 0.01 * a * a);
         }},
        {"quarticTanh", [] (float x) { return quarticTanhCurve (x); },
         [] (double x) { return std::tanh (x + 0.2 * x * x - 0.6 * x * x * x + 0.4 * x * x * x * x); }},
        {"driveTanh", [] (float x) { return driveTanhCurve (x, 0.3f); }, [] (double x) { return std::tanh (4.0 * x); }},
    };

    for (const auto& c : cases)
        for (const auto x : {-1.5f, -1.0f, -0.3f, -0.01f, 0.0f, 0.01f, 0.3f, 1.0f, 1.5f})
            EXPECT_NEAR (c.curve (x), c.reference ((double) x), 2.0e-6) << c.name << " at " << x;
}

TEST (TextureCurve, IsTransparentWithoutBlendAndSlopeNormalised)
{
    for (const auto x : {-0.9f, -0.1f, 0.0f, 0.2f, 1.0f})
        EXPECT_EQ (textureCurve (x, 1.01f, 0.0018f, 0.0f), x);

    // Unbiased and fully blended it is tanh normalised by its slope at zero.
    EXPECT_NEAR (textureCurve (0.5f, 2.0f, 0.0f, 1.0f), std::tanh (1.0f) / 2.0f, 1.0e-6f);

    // Small signals pass almost unchanged, even with a bias.
    EXPECT_NEAR (textureCurve (1.0e-4f, 1.01f, 0.0018f, 1.0f), 1.0e-4f, 1.0e-6f);

    // A vanishing drive would divide by almost nothing; the slope is floored at 0.05.
    EXPECT_NEAR (textureCurve (0.5f, 0.01f, 0.0f, 1.0f), std::tanh (0.005f) / 0.05f, 1.0e-6f);
}

TEST (TextureNoise, EveryRowIsASmoothZeroMeanWaveformPeakingAtOne)
{
    for (int r = 0; r < textureNoiseRows; ++r)
    {
        SCOPED_TRACE (r);
        const auto& row = textureNoiseTable[(size_t) r];

        double sum = 0.0, sumOfSquares = 0.0, sumOfSteps = 0.0, largestStep = 0.0;
        auto lowest = row[0], highest = row[0];

        for (int i = 0; i < textureNoiseLength; ++i)
        {
            const auto v = (double) row[(size_t) i];
            const auto step = std::abs ((double) row[(size_t) ((i + 1) % textureNoiseLength)] - v);
            sum += v;
            sumOfSquares += v * v;
            sumOfSteps += step;
            largestStep = std::max (largestStep, step);
            lowest = std::min (lowest, row[(size_t) i]);
            highest = std::max (highest, row[(size_t) i]);
        }

        EXPECT_NEAR (sum / textureNoiseLength, 0.0, 1.0e-6);
        EXPECT_EQ (highest, 1.0f);
        EXPECT_GE (lowest, -0.88f);
        EXPECT_LE (lowest, -0.79f);

        const auto rms = std::sqrt (sumOfSquares / textureNoiseLength);
        EXPECT_GE (rms, 0.39);
        EXPECT_LE (rms, 0.44);

        EXPECT_NEAR (sumOfSteps / textureNoiseLength, 0.01, 0.002);
        EXPECT_GE (largestStep, 0.04);
        EXPECT_LE (largestStep, 0.06);

        // No seam: the step from the last entry back to the first is an ordinary one.
        EXPECT_LE (std::abs (row[0] - row[textureNoiseLength - 1]), 0.06f);
    }
}

TEST (TextureNoise, RowsKeepNinetyPercentOfTheirEnergyInTheLowHarmonics)
{
    constexpr auto pi = 3.14159265358979323846;
    constexpr auto n = textureNoiseLength;

    for (int r = 0; r < textureNoiseRows; ++r)
    {
        const auto& row = textureNoiseTable[(size_t) r];

        // By Parseval the positive-frequency harmonics of a zero-mean row hold n/2 x its sum of
        // squares (up to the Nyquist bin, which a smooth row leaves empty).
        double sumOfSquares = 0.0;
        for (const auto v : row)
            sumOfSquares += (double) v * (double) v;

        const auto total = 0.5 * n * sumOfSquares;
        double cumulative = 0.0;
        int harmonicsFor90Percent = 0;

        while (cumulative < 0.9 * total && harmonicsFor90Percent < 64)
        {
            const auto k = ++harmonicsFor90Percent;
            std::complex<double> bin;
            for (int i = 0; i < n; ++i)
                bin += (double) row[(size_t) i] * std::polar (1.0, -2.0 * pi * (double) ((k * i) % n) / n);
            cumulative += std::norm (bin);
        }

        EXPECT_GE (harmonicsFor90Percent, 5) << "row " << r;
        EXPECT_LE (harmonicsFor90Percent, 13) << "row " << r;
    }

    for (int a = 0; a < textureNoiseRows; ++a)
        for (int b = a + 1; b < textureNoiseRows; ++b)
            EXPECT_NE (textureNoiseTable[(size_t) a], textureNoiseTable[(size_t) b]);
}

TEST (TextureNoise, ReadingAdvancesThePhaseAndInterpolatesAcrossTheWrap)
{
    const auto& row1 = textureNoiseTable[1];

    // Entry 2047 halfway towards entry 0 of the same row; channel 5 reads row 1.
    std::uint32_t phase = (2047u << 21) + (1u << 20) - 733u;
    const auto value = readTextureNoise (phase, 733u, 5);
    EXPECT_EQ (phase, (2047u << 21) + (1u << 20));
    EXPECT_NEAR (value, 0.5f * (row1[2047] + row1[0]), 1.0e-7f);

    // The phase wraps modulo 2^32 onto entry 0.
    phase = 0xFFFFFFFFu;
    EXPECT_EQ (readTextureNoise (phase, 1u, 1), row1[0]);
    EXPECT_EQ (phase, 0u);

    // Exactly on an entry there is nothing to interpolate.
    phase = (100u << 21) - 864u;
    EXPECT_EQ (readTextureNoise (phase, 864u, 2), textureNoiseTable[2][100]);
}
