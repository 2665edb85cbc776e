#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

/** A tanh for the renderer's per-sample work, several times cheaper than the C library's float
    tanh and as accurate: it works in double precision and rounds once to float at the end, so a
    result is within one unit in the last place of the exact value. It uses no tables and no
    branches on the value.
*/
namespace FastMath
{
namespace detail
{
constexpr double log2OfE = 1.4426950408889634074;
// ln 2 split so that k ln2High is exact for the small integers k used here.
constexpr double ln2High = 6.93147180369123816490e-01;
constexpr double ln2Low = 1.90821492927058770002e-10;
// Adding 1.5 x 2^52 rounds a double of magnitude below 2^51 to an integer, which then
// stands in the low bits of the sum's representation.
constexpr double roundingShift = 6755399441055744.0;
// tanh of any float beyond this rounds to +-1.
constexpr double tanhLimit = 10.0;

inline std::int64_t bitsOf (double x) noexcept
{
    std::int64_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

inline double doubleFromBits (std::uint64_t bits) noexcept
{
    double x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

/** e^r - 1 for |r| <= ln2 / 2, by its Taylor series to r^9 (relative error below 1e-11). */
inline double expm1Reduced (double r) noexcept
{
    auto p = 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    return r + r * r * p;
}

/** tanh of a (0 <= a <= tanhLimit, or NaN) from e^(-2a) - 1. */
inline double tanhOfMagnitude (double a) noexcept
{
    const auto t = -2.0 * a;
    const auto shifted = t * log2OfE + roundingShift;
    const auto k = shifted - roundingShift;
    const auto r = (t - k * ln2High) - k * ln2Low;
    const auto scale = doubleFromBits ((std::uint64_t) (bitsOf (shifted) - bitsOf (roundingShift) + 1023) << 52);
    const auto em1 = scale * expm1Reduced (r) + (scale - 1.0);
    return -em1 / (em1 + 2.0);
}
} // namespace detail

/** tanh (x). NaN gives NaN, and +-infinity gives +-1. */
inline float tanh (float x) noexcept
{
    auto a = std::abs ((double) x);
    a = detail::tanhLimit < a ? detail::tanhLimit : a;
    return std::copysign ((float) detail::tanhOfMagnitude (a), x);
}

/** tanh (x) by its Taylor series for |x| < 1/256, where the series is exact in float; larger
    values go to FastMath::tanh. Cheaper for a value that is almost always that small. */
inline float tanhOfSmall (float x) noexcept
{
    if (!(std::abs (x) < 0.00390625f))
        return FastMath::tanh (x);

    const auto d = (double) x;
    const auto d2 = d * d;
    return (float) (d + d * d2 * (-1.0 / 3.0 + d2 * (2.0 / 15.0 + d2 * (-17.0 / 315.0))));
}
} // namespace FastMath
