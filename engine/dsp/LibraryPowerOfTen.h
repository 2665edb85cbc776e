#pragma once

#include "engine/dsp/CompilerHints.h"

#include <cmath>
#include <cstdint>
#include <cstring>

/** std::pow (10.0f, y) by the C library's own steps, inline, for y from -8 to 0: glibc's powf
    (from Arm's optimized routines) takes log2 (10) by its table, multiplies it by y in double
    precision and raises 2 to that by a table of 32 powers of 2^(1/32) and a cubic, rounding to
    float once at the end. log2 (10) is the same double whether the library was built with fused
    multiply-adds or not, and so is the float result for every y in that range; a test checks
    this on every float from -8 to 0. Other values go to the library. */
inline float libraryPowerOfTen (float y) noexcept
{
    if (QUORVEL_SELDOM (!(y >= -8.0f && y <= 0.0f)))
        return std::pow (10.0f, y);

    // The library's table and coefficients, bit for bit.
    static constexpr std::uint64_t powers[32] = {
        0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51, 0x3fef72b83c7d517b,
        0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1, 0x3fef06fe0a31b715, 0x3feef1a7373aa9cb,
        0x3feedea64c123422, 0x3feece086061892d, 0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429,
        0x3feea47eb03a5585, 0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
        0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d, 0x3feee89f995ad3ad,
        0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069, 0x3fef5818dcfba487, 0x3fef7c97337b9b5f,
        0x3fefa4afa2a490da, 0x3fefd0765b6e4540,
    };
    constexpr double c0 = 0x1.c6af84b912394p-5, c1 = 0x1.ebfce50fac4f3p-3, c2 = 0x1.62e42ff0c52d6p-1;
    constexpr double shift = 0x1.8p+47; // rounds to a multiple of 1/32
    constexpr double log2Of10 = 0x1.a934f0979b22dp+1;

    const auto x = (double) y * log2Of10;
    auto k = x + shift;
    std::uint64_t kBits;
    std::memcpy (&kBits, &k, sizeof kBits);
    k -= shift;
    const auto r = x - k;

    // 2^x = 2^(k/32) 2^r, with 2^(k/32) from the table and the exponent's integer part added.
    const auto sBits = powers[kBits % 32] + (kBits << (52 - 5));
    double s;
    std::memcpy (&s, &sBits, sizeof s);

    const auto z = c0 * r + c1;
    const auto r2 = r * r;
    auto result = c2 * r + 1.0;
    result = z * r2 + result;
    return (float) (result * s);
}
