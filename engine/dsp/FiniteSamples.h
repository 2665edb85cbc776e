#pragma once

#include <cstdint>
#include <cstring>

/** Finding and removing samples that are not finite (NaN or an infinity).

    The tests look at a sample's bits, whose exponent is all ones only for NaN and the
    infinities, rather than at std::isfinite, so they hold whatever floating-point options the
    compiler is given. The loops have no early exit and vectorise.
*/
namespace FiniteSamples
{
/** Bit 31 of the result is set when x is NaN or infinite: its magnitude bits are then at least
    those of infinity, and adding one to the exponent carries into the sign bit. Or-ing these
    over a block finds any such sample in three integer operations a sample. */
inline std::uint32_t nonFiniteFlag (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return (bits & 0x7fffffffu) + 0x00800000u;
}

inline bool flagsShowNonFinite (std::uint32_t flags) noexcept { return (flags & 0x80000000u) != 0; }

inline bool isNonFinite (float x) noexcept { return flagsShowNonFinite (nonFiniteFlag (x)); }

/** Whether any of the n samples is NaN or infinite. */
inline bool containsNonFinite (const float* x, int n) noexcept
{
    std::uint32_t flags = 0;

    for (int i = 0; i < n; ++i)
        flags |= nonFiniteFlag (x[i]);

    return flagsShowNonFinite (flags);
}

/** Copies n samples bit for bit and tells whether any of them is NaN or infinite. */
inline bool copyFindingNonFinite (const float* source, float* destination, int n) noexcept
{
    std::uint32_t flags = 0;

    for (int i = 0; i < n; ++i)
    {
        destination[i] = source[i];
        flags |= nonFiniteFlag (source[i]);
    }

    return flagsShowNonFinite (flags);
}

/** Replaces every NaN or infinite sample of the n by +0; finite samples keep their bits. */
inline void replaceNonFiniteWithSilence (float* x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        x[i] = isNonFinite (x[i]) ? 0.0f : x[i];
}
} // namespace FiniteSamples
