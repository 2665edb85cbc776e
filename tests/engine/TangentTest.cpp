// tangentOf against the tangent computed in higher precision and stored here, never against the
// C library: each reference is tan of the double argument exactly as written, computed with
// Python's decimal module at 60 digits as sine over cosine, both summed by their Taylor series
// (pi for the arguments named after it from Machin's formula, 16 atan (1/5) - 4 atan (1/239)),
// and printed to 40 significant digits.

#include "engine/dsp/Tangent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
struct Case
{
    double x;
    long double tangent;
};

// Spread over [0, 0.49 pi]: the smallest argument the cut filters give (10 Hz at 768 kHz), tiny
// values, both sides of the switch at pi/4, and the largest arguments (a corner of 0.49 fs).
constexpr Case cases[] = {
    {0x1.57254c2c98977p-15, 0.00004090615436643336764765530142271639661578L}, // 10 Hz at 768 kHz
    {0x1.56e1fc2f8f359p-997, 1.000000000000000025059091835208759685696e-300L}, // 1e-300
    {0x1.0000000000000p-30, 9.313225746154785158942645223154386963406e-10L},
    {0x1.0624dd2f1a9fcp-10, 0.001000000333333466687537337470921692684616L}, // 0.001
    {0x1.0c152382d7365p-4, 0.06554346281523822135643376742538411619132L},   // 1 kHz at 48 kHz
    {0x1.999999999999ap-4, 0.1003346720854505506650785025480149271278L},    // 0.1
    {0x1.0000000000000p-1, 0.5463024898437905132551794657802853832976L},
    {0x1.6666666666666p-1, 0.8422883804630793722133176426063604267308L}, // 0.7
    {0x1.921fb54442d18p-1, 0.9999999999999999387676600426323430133964L}, // the double nearest pi/4
    {0x1.921fb54442d19p-1, 1.000000000000000160812264967663662153715L},  // the next one up
    {0x1.0000000000000p+0, 1.557407724654902230506974807458360173087L},
    {0x1.3333333333333p+0, 2.572151622126318597193252191680531302866L}, // 1.2
    {0x1.6666666666666p+0, 5.797883715482886569237656973571169469153L}, // 1.4
    {0x1.8a14d57b373dfp+0, 31.82051595377385220837777080043285618071L}, // 0.49 pi
    {0x1.8a14d57b373e0p+0, 31.82051595377407726062917534173926211901L}, // a corner of 0.49 x 44.1 kHz
};
} // namespace

// Within 2.2 units in the last place of the double result (the bound measured over the whole
// range), and the float the cut filter keeps is the float of the true tangent: none of these
// lies near halfway between two floats.
TEST (Tangent, MatchesTheTrueTangentWithinItsBoundAndGivesTheRoundedFloat)
{
    for (const auto& c : cases)
    {
        const auto got = tangentOf (c.x);
        const auto ulp = (long double) std::ldexp (1.0, std::ilogb ((double) c.tangent) - 52);
        const auto error = ((long double) got - c.tangent) / ulp;

        EXPECT_LE (std::fabs ((double) error), 2.2) << std::hexfloat << c.x;
        EXPECT_EQ ((float) got, (float) c.tangent) << std::hexfloat << c.x;
    }
}

TEST (Tangent, ZeroNegativeAndNonFiniteArguments)
{
    EXPECT_EQ (tangentOf (0.0), 0.0);
    EXPECT_EQ (tangentOf (-0x1.6666666666666p+0), -tangentOf (0x1.6666666666666p+0));
    EXPECT_TRUE (std::isnan (tangentOf (std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE (std::isnan (tangentOf (std::numeric_limits<double>::infinity())));
}
