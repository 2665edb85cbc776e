#include "engine/dsp/SaturationCurves.h"
#include "engine/dsp/TextureNoise.h"
#include "engine/dsp/VectorTanh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

/** One curve at one setting: the curve, the argument the stages hand to VectorTanh::process, its
    definition worked out in double precision, and the sum of the magnitudes of its argument's
    terms (where they cancel, the float argument is off by a few steps of the largest one). */
struct CurveCase
{
    const char* name;
    std::function<float (float)> curve, argument;
    std::function<double (double)> definition, termSize;
};

std::vector<CurveCase> curveCases()
{
    std::vector<CurveCase> cases;

    for (const auto drive : {1.0f, 2.5f, 4.0f, 7.0f})
    {
        cases.push_back ({"cubicTanhCurve",
                          [drive] (float x) { return cubicTanhCurve (x, drive); },
                          [drive] (float x) { return cubicTanhArgument (x, drive); },
                          [drive] (double x)
                          {
                              const auto a = x * (double) drive;
                              return std::tanh (a + 0.3 * a * a - 0.1 * a * a * a);
                          },
                          [drive] (double x)
                          {
                              const auto a = std::abs (x * (double) drive);
                              return a + 0.3 * a * a + 0.1 * a * a * a;
                          }});
        cases.push_back ({"softCubicTanhCurve",
                          [drive] (float x) { return softCubicTanhCurve (x, drive); },
                          [drive] (float x) { return softCubicTanhArgument (x, drive); },
                          [drive] (double x)
                          {
                              const auto a = x * (double) drive;
                              return std::tanh (a - 0.333 * a * a * a + 0.01 * a * a);
                          },
                          [drive] (double x)
                          {
                              const auto a = std::abs (x * (double) drive);
                              return a + 0.333 * a * a * a + 0.01 * a * a;
                          }});
    }

    cases.push_back ({"quarticTanhCurve",
                      [] (float x) { return quarticTanhCurve (x); },
                      [] (float x) { return quarticTanhArgument (x); },
                      [] (double x) { return std::tanh (x + 0.2 * x * x - 0.6 * x * x * x + 0.4 * x * x * x * x); },
                      [] (double x)
                      {
                          const auto a = std::abs (x);
                          return a + 0.2 * a * a + 0.6 * a * a * a + 0.4 * a * a * a * a;
                      }});
    cases.push_back ({"asymmetricTanh",
                      [] (float x) { return asymmetricTanh (x); },
                      [] (float x) { return asymmetricTanhArgument (x); },
                      [] (double x) { return x > 0.0 ? std::tanh (x) : std::tanh (0.8 * x); },
                      [] (double x) { return std::abs (x); }});

    for (const auto b : {0.0f, 0.25f, 0.3f, 1.0f})
        cases.push_back ({"driveTanh",
                          [b] (float x) { return driveTanh (x, b); },
                          [b] (float x) { return driveTanhArgument (x, b); },
                          [b] (double x) { return std::tanh ((10.0 * (double) b + 1.0) * x); },
                          [b] (double x) { return std::abs ((10.0 * (double) b + 1.0) * x); }});

    return cases;
}

/** Inputs over the range the stages feed the curves (QUOR's reaches +-7), the signs of zero
    and values near the asymmetric curve's corner included. */
std::vector<float> curveInputs()
{
    std::vector<float> inputs{0.0f, -0.0f, 1.0e-30f, -1.0e-30f, 1.0e-6f, -1.0e-6f, 7.0f, -7.0f};

    for (auto x = -3.0f; x <= 3.0f; x += 0.00731f)
        inputs.push_back (x);

    return inputs;
}

/** Every width of VectorTanh::process this processor runs, down to one value at a time. */
std::vector<int> laneWidths()
{
    std::vector<int> widths;

    for (auto lanes = VectorTanh::widestLanes(); lanes >= 1; lanes = lanes == 4 ? 1 : lanes / 2)
        widths.push_back (lanes);

    return widths;
}
} // namespace

TEST (SaturationCurves, FollowTheirDefinitions)
{
    for (const auto& c : curveCases())
        for (const auto x : curveInputs())
            ASSERT_NEAR (c.curve (x), c.definition ((double) x), 2.0e-6 + 4.0e-7 * c.termSize ((double) x))
                << c.name << " at " << x;
}

// Each curve is VectorTanh::scalar of its argument, and the stages' form (the arguments of a
// piece through VectorTanh::process, at every width) gives the same bits.
TEST (SaturationCurves, StagesPieceFormGivesTheCurveBitForBit)
{
    const auto inputs = curveInputs();
    const auto n = (int) inputs.size();
    std::vector<float> arguments ((size_t) n), tanhs ((size_t) n);

    for (const auto& c : curveCases())
    {
        for (int i = 0; i < n; ++i)
        {
            const auto x = inputs[(size_t) i];
            arguments[(size_t) i] = c.argument (x);
            ASSERT_TRUE (sameBits (c.curve (x), VectorTanh::scalar (arguments[(size_t) i]))) << c.name << " at " << x;
        }

        for (const auto lanes : laneWidths())
        {
            VectorTanh::process (arguments.data(), tanhs.data(), n, lanes);

            for (int i = 0; i < n; ++i)
                ASSERT_TRUE (sameBits (tanhs[(size_t) i], c.curve (inputs[(size_t) i])))
                    << c.name << " at " << inputs[(size_t) i] << ", " << lanes << " lanes";
        }
    }
}

TEST (TextureCurve, FollowsItsDefinitionAndTheStagesPieceFormBitForBit)
{
    struct Setting
    {
        float drive, bias, blend;
    };

    // The texture stage's extremes (noise -0.88 and 1, amount 0 and 5), and settings that take the
    // slope's floor of 0.05.
    const Setting settings[] = {{1.01f + 0.006f * -0.88f, 0.0018f * -0.88f, 0.07f},
                                {1.016f, 0.0018f, 0.07f},
                                {1.01f, 0.0f, 0.014f},
                                {2.0f, 0.3f, 1.0f},
                                {0.01f, 0.0f, 1.0f},
                                {0.04f, 0.5f, 0.5f}};

    const auto inputs = curveInputs();
    const auto n = (int) inputs.size();

    for (const auto& s : settings)
    {
        SCOPED_TRACE (::testing::Message() << "drive " << s.drive << ", bias " << s.bias << ", blend " << s.blend);

        const auto e = std::tanh ((double) s.drive * (double) s.bias);
        const auto slope = std::max ((1.0 - e * e) * (double) s.drive, 0.05);

        for (const auto x : inputs)
        {
            const auto f = std::tanh (((double) x + (double) s.bias) * (double) s.drive);
            const auto expected = (double) x + ((f - e) / slope - (double) x) * (double) s.blend;
            ASSERT_NEAR (textureCurve (x, s.drive, s.bias, s.blend), expected, 2.0e-6 * std::max (1.0, (double) s.blend / slope))
                << x;
        }

        // The stage's form: both tanh values of a piece at once, then the curve from them.
        std::vector<float> atBias ((size_t) n), atSample ((size_t) n);

        for (int i = 0; i < n; ++i)
        {
            atBias[(size_t) i] = textureBiasArgument (s.drive, s.bias);
            atSample[(size_t) i] = textureSampleArgument (inputs[(size_t) i], s.drive, s.bias);
        }

        for (const auto lanes : laneWidths())
        {
            std::vector<float> e32 ((size_t) n), f32 ((size_t) n);
            VectorTanh::process (atBias.data(), e32.data(), n, lanes);
            VectorTanh::process (atSample.data(), f32.data(), n, lanes);

            for (int i = 0; i < n; ++i)
            {
                const auto x = inputs[(size_t) i];
                ASSERT_TRUE (sameBits (textureCurveFrom (x, e32[(size_t) i], f32[(size_t) i], s.drive, s.blend),
                                       textureCurve (x, s.drive, s.bias, s.blend)))
                    << x << ", " << lanes << " lanes";
            }
        }
    }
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
