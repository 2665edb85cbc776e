#pragma once

#include <cstdint>
#include <cstring>

/** Finding and removing samples that are not finite (NaN or an infinity).

    The tests look at a sample's exponent bits, all ones only for NaN and the infinities, rather
    than at std::isfinite, so they hold whatever floating-point options the compiler is given.
    The loops have no early exit and vectorise.
*/
namespace FiniteSamples
{
inline bool isNonFinite (float x) noexcept
{
    constexpr std::uint32_t exponentBits = 0x7f800000u;
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return (bits & exponentBits) == exponentBits;
}

/** Whether any of the n samples is NaN or infinite. */
inline bool containsNonFinite (const float* x, int n) noexcept
{
    auto found = 0;

    for (int i = 0; i < n; ++i)
        found |= isNonFinite (x[i]) ? 1 : 0;

    return found != 0;
}

/** Replaces every NaN or infinite sample of the n by +0; finite samples keep their bits. */
inline void replaceNonFiniteWithSilence (float* x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        x[i] = isNonFinite (x[i]) ? 0.0f : x[i];
}
} // namespace FiniteSamples
