#pragma once

#include "engine/dsp/CompilerHints.h"

#include <cmath>
#include <cstdint>
#include <cstring>

/** The C library's float natural log for a positive normal x, by the library's own steps: glibc's
    logf (from Arm's optimized routines) splits x into 2^k z with z in [0x3f330000, 2 x that),
    looks up a c near z in a table of 16 and evaluates log (c) + k ln 2 + a cubic in z / c - 1,
    all in double precision, rounded to float once at the end. The library's build on a processor
    with fused multiply-adds rounds fewer of those steps, yet gives the same float for every
    positive normal x; a test checks this on every float between 0.5 and 2, all that
    libraryLog10 asks of it. Inline, it costs no call, so a loop around it keeps its values in
    registers. */
inline float libraryLog (float x) noexcept
{
    struct Entry
    {
        double inverseC, logC;
    };

    // The library's table and coefficients, bit for bit.
    static constexpr Entry table[16] = {
        {0x1.661ec79f8f3bep+0, -0x1.57bf7808caadep-2}, {0x1.571ed4aaf883dp+0, -0x1.2bef0a7c06ddbp-2},
        {0x1.49539f0f010bp+0, -0x1.01eae7f513a67p-2},  {0x1.3c995b0b80385p+0, -0x1.b31d8a68224e9p-3},
        {0x1.30d190c8864a5p+0, -0x1.6574f0ac07758p-3}, {0x1.25e227b0b8eap+0, -0x1.1aa2bc79c81p-3},
        {0x1.1bb4a4a1a343fp+0, -0x1.a4e76ce8c0e5ep-4}, {0x1.12358f08ae5bap+0, -0x1.1973c5a611cccp-4},
        {0x1.0953f419900a7p+0, -0x1.252f438e10c1ep-5}, {0x1p+0, 0x0p+0},
        {0x1.e608cfd9a47acp-1, 0x1.aa5aa5df25984p-5},  {0x1.ca4b31f026aap-1, 0x1.c5e53aa362eb4p-4},
        {0x1.b2036576afce6p-1, 0x1.526e57720db08p-3},  {0x1.9c2d163a1aa2dp-1, 0x1.bc2860d22477p-3},
        {0x1.886e6037841edp-1, 0x1.1058bc8a07ee1p-2},  {0x1.767dcf5534862p-1, 0x1.4043057b6ee09p-2},
    };
    constexpr double ln2 = 0x1.62e42fefa39efp-1;
    constexpr double a0 = -0x1.00ea348b88334p-2, a1 = 0x1.5575b0be00b6ap-2, a2 = -0x1.ffffef20a4123p-2;

    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);

    if (bits == 0x3f800000u)
        return 0.0f;

    const auto offset = bits - 0x3f330000u;
    const auto& entry = table[(offset >> 19) % 16];
    const auto k = (double) ((std::int32_t) offset >> 23);
    const auto zBits = bits - (offset & 0xff800000u);
    float zFloat;
    std::memcpy (&zFloat, &zBits, sizeof zFloat);

    const auto r = (double) zFloat * entry.inverseC - 1.0;
    const auto y0 = entry.logC + k * ln2;
    const auto r2 = r * r;
    auto y = a1 * r + a2;
    y = a0 * r2 + y;
    y = y * r2 + (y0 + r);
    return (float) y;
}

/** The C library's float log10 by the library's own steps around its float log: glibc's
    log10f splits off the binary exponent, takes the natural log of the remaining factor (in
    [0.5, 2)) and scales it, all in single precision. Doing those steps inline, with the log
    inline too, leaves no library call; the result equals std::log10's to the last bit (a test
    compares them on every 61st float). Zero, negative, denormal and non-finite values go to the
    library.
*/
inline float libraryLog10 (float x) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof bits);

    if (QUORVEL_SELDOM (bits < 0x00800000 || bits >= 0x7f800000))
        return std::log10 (x);

    const auto exponent = (bits >> 23) - 127;
    // A negative exponent keeps one power of two with the factor, which then lies in [0.5, 1).
    const auto borrow = (std::int32_t) (((std::uint32_t) exponent & 0x80000000u) >> 31);
    const auto factorBits = (bits & 0x007fffff) | ((0x7f - borrow) << 23);
    float factor;
    std::memcpy (&factor, &factorBits, sizeof factor);

    constexpr float log10Of2High = 3.0102920532e-01f; // 0x3e9a2080
    constexpr float log10Of2Low = 7.9034151668e-07f;  // 0x355427db
    constexpr float inverseLn10 = 4.3429449201e-01f;  // 0x3ede5bd9

    const auto y = (float) (exponent + borrow);
    const auto z = y * log10Of2Low + inverseLn10 * libraryLog (factor);
    return z + y * log10Of2High;
}
