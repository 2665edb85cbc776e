#pragma once

#include "engine/dsp/CompilerHints.h"
#include "engine/dsp/FastMathCoefficients.h"

#include <cstdint>
#include <cstring>

/** 10^y of a float, inline and without a call into the C library, to at most 0.505 ulp:
    10^y = 2^x with x = y log2 (10), 32 x = 32 k + j + u with 32 k + j the nearest integer,
    j in [0, 32) and |u| <= 1/2, and 2^x = 2^k 2^(j/32) 2^(u/32): 2^(j/32) from a table of 32
    doubles, 2^(u/32) by a cubic (tools/make_fast_math.py computes both), all in double precision
    and rounded to float once. The same bits on every build: no fused multiply-adds, no library
    function, no conversion to an integer (k and j come from the bits of the rounded 32 x).

    y below -50 counts as -50 and y above 40 as 40, which changes no result: 10^-50 rounds to 0
    and 10^40 to +infinity, as every 10^y beyond them does. So -infinity gives 0 and +infinity
    +infinity. Results below float's normal range come out as correctly rounded denormals (one
    rounding, from double). NaN passes both limits and every step as itself: widened to double
    its low 29 bits are zero, so it takes table entry 0 and adds nothing to the exponent, and
    every operation gives back that one NaN, quieted. */
inline float powerOfTen (float y) noexcept
{
    namespace C = FastMathCoefficients::powerOfTen;

    auto clamped = QUORVEL_SELDOM (y < C::low) ? C::low : y;
    clamped = QUORVEL_SELDOM (clamped > C::high) ? C::high : clamped;

    // 32 x rounded to the nearest integer n = 32 k + j by the shift, which leaves n in the low
    // bits of shifted; u is exact.
    const auto scaled = (double) clamped * C::log2Of10TimesTableSize;
    const auto shifted = scaled + C::roundingShift;
    const auto u = scaled - (shifted - C::roundingShift);

    // 2^k 2^(j/32): the table holds the bits of 2^(j/32) less j 2^47, and n 2^47 = k 2^52 + j 2^47
    // (the shift's own bits fall off the top); k from -167 to 132 leaves a normal double.
    std::uint64_t shiftedBits;
    std::memcpy (&shiftedBits, &shifted, sizeof shiftedBits);
    const auto scaleBits = C::tableBits[shiftedBits & ((1u << C::tableSizeLog2) - 1)]
                         + (shiftedBits << (52 - C::tableSizeLog2));
    double scale;
    std::memcpy (&scale, &scaleBits, sizeof scale);

    auto q = C::c2;
    q = q * u + C::c1;
    q = q * u + C::c0;

    return (float) (scale + scale * (u * q));
}
