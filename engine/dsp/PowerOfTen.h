#pragma once

#include "engine/dsp/FastMathCoefficients.h"

#include <cstdint>
#include <cstring>

/** 10^y of a float, inline and without a call into the C library or a branch, to at most
    0.505 ulp: 10^y = 2^(y log2 (10)) = 2^k 2^r with k the nearest integer and |r| <= 1/2, 2^r by
    a polynomial (tools/make_fast_math.py fits it), all in double precision and rounded to float
    once. The same bits on every build: no fused multiply-adds, no library function.

    y below -50 counts as -50 and y above 40 as 40, which changes no result: 10^-50 rounds to 0
    and 10^40 to +infinity, as every 10^y beyond them does. So -infinity gives 0, +infinity
    +infinity, and NaN gives that NaN. Results below float's normal range come out as correctly
    rounded denormals (one rounding, from double). */
inline float powerOfTen (float y) noexcept
{
    namespace C = FastMathCoefficients::powerOfTen;

    auto clamped = y > -50.0f ? (double) y : -50.0; // NaN too; given back at the end
    clamped = clamped < 40.0 ? clamped : 40.0;

    const auto x = clamped * C::log2Of10;
    const auto k = (x + C::roundingShift) - C::roundingShift; // x rounded to the nearest integer
    const auto r = x - k;                                     // exact

    auto q = C::c6;
    q = q * r + C::c5;
    q = q * r + C::c4;
    q = q * r + C::c3;
    q = q * r + C::c2;
    q = q * r + C::c1;
    q = q * r + C::c0;
    const auto powerOfR = 1.0 + r * q;

    // 2^k, k from -167 to 133: a normal double.
    const auto scaleBits = (std::uint64_t) ((std::int64_t) k + 1023) << 52;
    double scale;
    std::memcpy (&scale, &scaleBits, sizeof scale);

    const auto result = (float) (powerOfR * scale);
    return y == y ? result : y;
}
