#pragma once

#include "engine/dsp/CompilerHints.h"
#include "engine/dsp/FastMathCoefficients.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace Log10Detail
{
/** log10 (2^exponentShift x) in double precision for the bits of a positive normal float x.
    x = 2^k m with m in [sqrt (1/2), sqrt (2)); with s = (m - 1) / (m + 1), log10 (m) is
    (2 / ln 10) atanh (s), an odd series in s that a short polynomial in s^2 follows closely
    (|s| <= 0.1716; tools/make_fast_math.py fits it). m - 1 and m + 1 are exact in double
    precision, so the result's relative error stays tiny near x = 1 too. */
inline double log10OfNormal (std::uint32_t bits, int exponentShift) noexcept
{
    namespace C = FastMathCoefficients::log10Of;

    // k = floor (log2 (x / m)): the wrapped difference read as signed, shifted arithmetically.
    const auto k = (std::int32_t) (bits - C::reductionBase) >> 23;
    const auto mBits = bits - ((std::uint32_t) k << 23);
    float mFloat;
    std::memcpy (&mFloat, &mBits, sizeof mFloat);

    const auto m = (double) mFloat;
    const auto s = (m - 1.0) / (m + 1.0);
    const auto t = s * s;
    const auto p = (C::c0 + t * C::c1) + (t * t) * (C::c2 + t * C::c3);
    return ((double) (k + exponentShift) * C::log10Of2 + s * C::twoOverLn10) + (s * t) * p;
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
    (log10 in double precision, rounded to float once; the tests measure it against values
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
