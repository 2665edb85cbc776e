#pragma once

#include "engine/dsp/CompilerHints.h"
#include "engine/dsp/FastMathCoefficients.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace Log10Detail
{
/** log10 (2^exponentShift x) in double precision for the bits of a positive normal float x.
    x = 2^k m with m in [0.7109375, 1.421875); the top bits of m's pattern pick a slice j whose
    centre c has a short reciprocal (FastMathCoefficients::log10Of::inverse), so r = m / c - 1 is
    exact and small (|r| <= 1/64), and log10 (x) = k log10 (2) + log10 (c) + r P (r) with P a
    short polynomial for log10 (1 + r) / r (tools/make_fast_math.py writes the table and fits P).
    No division: the chain from x to the result is a product, a difference and the polynomial,
    evaluated in two halves side by side. The slice that holds 1 has c = 1, so near x = 1 the
    result is r P (r) alone and its relative error stays tiny. */
inline double log10OfNormal (std::uint32_t bits, int exponentShift) noexcept
{
    namespace C = FastMathCoefficients::log10Of;

    // k = floor (log2 (x / m)): the wrapped difference read as signed, shifted arithmetically.
    const auto offset = bits - C::reductionBase;
    const auto k = (std::int32_t) offset >> 23;
    const auto j = (offset >> (23 - C::tableSizeLog2)) & ((1u << C::tableSizeLog2) - 1u);
    const auto mBits = bits - ((std::uint32_t) k << 23);
    float mFloat;
    std::memcpy (&mFloat, &mBits, sizeof mFloat);

    const auto r = (double) mFloat * C::inverse[j] - 1.0; // exact: at most 49 significant bits
    const auto high = (double) (k + exponentShift) * C::log10Of2 + C::log10OfCentre[j];
    const auto r2 = r * r;
    const auto p = ((C::c0 + r * C::c1) + r2 * (C::c2 + r * C::c3)) + (r2 * r2) * C::c4;
    return high + r * p;
}

/** log10Of for what is not a positive normal float. */
inline float log10OfOther (float x) noexcept
{
    if (x == 0.0f)
        return -std::numeric_limits<float>::infinity();

    if (x != x)
        return x;

    if (x < 0.0f)
        return std::numeric_limits<float>::quiet_NaN();

    if (x == std::numeric_limits<float>::infinity())
        return x;

    // A denormal: 2^32 x is normal and exact.
    const auto scaled = x * 4294967296.0f;
    std::uint32_t bits;
    std::memcpy (&bits, &scaled, sizeof bits);
    return (float) log10OfNormal (bits, -32);
}
} // namespace Log10Detail

/** log10 (x) of a float, inline and without a call into the C library, to at most 0.501 ulp
    (log10 in double precision from a table and a short polynomial, rounded to float once; the tests measure it against values
    computed here in higher precision). The same bits on every build: no fused multiply-adds,
    no library function.

    Outside the positive normal floats: log10Of (+-0) is -infinity, of a negative number NaN, of
    NaN that NaN, of +infinity +infinity, and of a denormal its logarithm as for any other
    float. */
inline float log10Of (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);

    // Every bit pattern from the smallest normal up to (not including) +infinity.
    if (QUORVEL_SELDOM (bits - 0x00800000u >= 0x7f000000u))
        return Log10Detail::log10OfOther (x);

    return (float) Log10Detail::log10OfNormal (bits, 0);
}
