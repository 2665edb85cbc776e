// The renderer's fast tanh against the exact values (from double precision): within one unit in
// the last place everywhere; and the saturation curves' shortcut of the library's tanh.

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

TEST (FastMath, TanhIsWithinOneUlp)
{
    for (const auto x : floatsUpTo (20.0f, 331))
        ASSERT_LE (ulpsBetween (FastMath::tanh (x), (float) std::tanh ((double) x)), 1) << x;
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

    for (const auto x : {0.0f, -0.0f, infinity, -infinity, 1.0e30f, -9.5f})
    {
        const auto fast = FastMath::tanh (x);
        EXPECT_EQ (fast, std::tanh (x)) << x;
        EXPECT_EQ (std::signbit (fast), std::signbit (x)) << x;
    }

    EXPECT_TRUE (std::isnan (FastMath::tanh (std::nanf (""))));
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
