// The renderer's tanh, log10 and 10^x against the exact values (from double precision): within
// one unit in the last place everywhere, and the block tanh identical to the per-sample one.

#include "engine/dsp/FastMath.h"
#include "engine/dsp/SaturationCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
/** Distance in units in the last place between two finite floats. */
long ulpsBetween (float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy (&ia, &a, sizeof ia);
    std::memcpy (&ib, &b, sizeof ib);
    const auto ordered = [] (std::int32_t i)
    { return i < 0 ? (long) std::numeric_limits<std::int32_t>::min() - i : (long) i; };
    return std::labs (ordered (ia) - ordered (ib));
}

/** Every step-th float from the smallest denormal up to the given magnitude, with both signs. */
std::vector<float> floatsUpTo (float largest, std::uint32_t step)
{
    std::vector<float> values;

    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += step)
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);

        if (x > largest)
            break;

        values.push_back (x);
        values.push_back (-x);
    }

    return values;
}
} // namespace

TEST (FastMath, TanhIsWithinOneUlpAndTheBlockFormMatchesTheSampleForm)
{
    const auto inputs = floatsUpTo (20.0f, 331);
    std::vector<float> block (inputs.size());
    FastMath::tanhBlock (inputs.data(), block.data(), (int) inputs.size());

    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const auto x = inputs[i];
        const auto exact = (float) std::tanh ((double) x);
        const auto fast = FastMath::tanh (x);
        ASSERT_LE (ulpsBetween (fast, exact), 1) << x;
        ASSERT_EQ (std::memcmp (&fast, &block[i], sizeof fast), 0) << x;
    }

    // Odd block lengths leave a last sample to the per-sample form.
    const float odd[] = {0.3f, -2.0f, 7.5f};
    float oddOut[3];
    FastMath::tanhBlock (odd, oddOut, 3);
    EXPECT_EQ (oddOut[2], FastMath::tanh (7.5f));
}

TEST (FastMath, SmallArgumentTanhIsWithinOneUlp)
{
    for (const auto x : floatsUpTo (0.02f, 101))
        ASSERT_LE (ulpsBetween (FastMath::tanhOfSmall (x), (float) std::tanh ((double) x)), 1) << x;

    EXPECT_TRUE (std::isnan (FastMath::tanhOfSmall (std::nanf (""))));
    EXPECT_EQ (FastMath::tanhOfSmall (3.0f), FastMath::tanh (3.0f));
}

TEST (FastMath, TanhKeepsTheEdgeValues)
{
    const auto infinity = std::numeric_limits<float>::infinity();
    const float inputs[] = {0.0f, -0.0f, infinity, -infinity, 1.0e30f, -9.5f, std::nanf ("")};
    float block[7];
    FastMath::tanhBlock (inputs, block, 7);

    for (int i = 0; i < 7; ++i)
    {
        const auto expected = std::tanh (inputs[i]);
        const auto fast = FastMath::tanh (inputs[i]);

        if (std::isnan (expected))
        {
            EXPECT_TRUE (std::isnan (fast));
            EXPECT_TRUE (std::isnan (block[i]));
            continue;
        }

        EXPECT_EQ (fast, expected) << inputs[i];
        EXPECT_EQ (block[i], expected) << inputs[i];
        EXPECT_EQ (std::signbit (fast), std::signbit (expected)) << inputs[i];
        EXPECT_EQ (std::signbit (block[i]), std::signbit (expected)) << inputs[i];
    }
}

TEST (FastMath, Log10AndExp10AreWithinOneUlp)
{
    for (const auto x : floatsUpTo (std::numeric_limits<float>::max(), 997))
    {
        if (x > 0.0f)
        {
            ASSERT_LE (ulpsBetween (FastMath::log10 (x), (float) std::log10 ((double) x)), 1) << x;
        }
    }

    for (auto y = -37.0f; y < 38.0f; y += 0.000731f)
        ASSERT_LE (ulpsBetween (FastMath::exp10 (y), (float) std::pow (10.0, (double) y)), 1) << y;

    EXPECT_EQ (FastMath::log10 (1.0f), 0.0f);
    EXPECT_EQ (FastMath::log10 (1000.0f), 3.0f);
    EXPECT_EQ (FastMath::exp10 (0.0f), 1.0f);
    EXPECT_EQ (FastMath::exp10 (2.0f), 100.0f);
}

// The saturation curves skip the library call from 10 on; the library gives exactly +-1 there.
TEST (FastMath, LibraryTanhIsTheLibrarysTanh)
{
    for (const auto x : floatsUpTo (std::numeric_limits<float>::infinity(), 4099))
    {
        const auto expected = std::tanh (x);
        const auto actual = libraryTanh (x);
        ASSERT_EQ (std::memcmp (&expected, &actual, sizeof expected), 0) << x;
    }

    const auto infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ (libraryTanh (infinity), 1.0f);
    EXPECT_EQ (libraryTanh (-infinity), -1.0f);
    EXPECT_TRUE (std::isnan (libraryTanh (std::nanf (""))));
}
