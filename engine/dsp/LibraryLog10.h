#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

/** The C library's float log10 by the library's own steps around its float log: glibc's log10f
    splits off the binary exponent, takes the natural log of the remaining factor (in [0.5, 2))
    and scales it, all in single precision. Doing those few steps inline leaves one library
    call instead of two; the result equals std::log10's to the last bit (a test compares them
    on every 61st float). Zero, negative, denormal and non-finite values go to the library.
*/
inline float libraryLog10 (float x) noexcept
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof bits);

    if (bits < 0x00800000 || bits >= 0x7f800000)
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
    const auto z = y * log10Of2Low + inverseLn10 * std::log (factor);
    return z + y * log10Of2High;
}
