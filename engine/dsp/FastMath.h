#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define QUORVEL_FAST_MATH_SSE2 1
#else
#define QUORVEL_FAST_MATH_SSE2 0
#endif

/** tanh, log10 and 10^x for the renderer's per-sample work, several times cheaper than the C
    library's float functions and as accurate: each works in double precision and rounds once to
    float at the end, so a result is within one unit in the last place of the exact value.

    They use no tables and no branches on the value, so the same arithmetic runs on one sample
    or, through tanhBlock, on two samples at once in SSE2 registers, with the same result either
    way.
*/
namespace FastMath
{
namespace detail
{
constexpr double log2OfE = 1.4426950408889634074;
constexpr double log2Of10 = 3.3219280948873623479;
constexpr double ln2 = 0.69314718055994530942;
constexpr double log10OfE = 0.43429448190325182765;
// ln 2 split so that k ln2High is exact for the small integers k used here.
constexpr double ln2High = 6.93147180369123816490e-01;
constexpr double ln2Low = 1.90821492927058770002e-10;
// Adding 1.5 x 2^52 rounds a double of magnitude below 2^51 to an integer, which then
// stands in the low bits of the sum's representation.
constexpr double roundingShift = 6755399441055744.0;
constexpr double sqrtTwo = 1.4142135623730950488;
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

/** tanh of n samples: out[i] = FastMath::tanh (in[i]). in and out may be the same array. */
inline void tanhBlock (const float* in, float* out, int n) noexcept
{
    int i = 0;

#if QUORVEL_FAST_MATH_SSE2
    using namespace detail;
    const auto signMask = _mm_set1_pd (-0.0);
    const auto limit = _mm_set1_pd (tanhLimit);
    const auto minusTwo = _mm_set1_pd (-2.0);
    const auto log2e = _mm_set1_pd (log2OfE);
    const auto shift = _mm_set1_pd (roundingShift);
    const auto shiftBits = _mm_set1_epi64x (bitsOf (roundingShift));
    const auto bias = _mm_set1_epi64x (1023);
    const auto high = _mm_set1_pd (ln2High);
    const auto low = _mm_set1_pd (ln2Low);
    const auto one = _mm_set1_pd (1.0);
    const auto two = _mm_set1_pd (2.0);

    static constexpr double taylor[] = {1.0 / 362880.0, 1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0,
                                        1.0 / 120.0,    1.0 / 24.0,    1.0 / 6.0,    0.5};

    for (; i + 2 <= n; i += 2)
    {
        const auto x = _mm_cvtps_pd (_mm_castsi128_ps (_mm_loadl_epi64 (reinterpret_cast<const __m128i*> (in + i))));
        const auto sign = _mm_and_pd (x, signMask);
        const auto a = _mm_min_pd (limit, _mm_andnot_pd (signMask, x));

        const auto t = _mm_mul_pd (minusTwo, a);
        const auto shifted = _mm_add_pd (_mm_mul_pd (t, log2e), shift);
        const auto k = _mm_sub_pd (shifted, shift);
        const auto r = _mm_sub_pd (_mm_sub_pd (t, _mm_mul_pd (k, high)), _mm_mul_pd (k, low));
        const auto scale = _mm_castsi128_pd (
            _mm_slli_epi64 (_mm_add_epi64 (_mm_sub_epi64 (_mm_castpd_si128 (shifted), shiftBits), bias), 52));

        auto p = _mm_set1_pd (taylor[0]);

        for (int j = 1; j < 8; ++j)
            p = _mm_add_pd (_mm_mul_pd (p, r), _mm_set1_pd (taylor[j]));

        const auto expm1r = _mm_add_pd (r, _mm_mul_pd (_mm_mul_pd (r, r), p));
        const auto em1 = _mm_add_pd (_mm_mul_pd (scale, expm1r), _mm_sub_pd (scale, one));
        const auto magnitude = _mm_andnot_pd (signMask, _mm_div_pd (_mm_xor_pd (em1, signMask), _mm_add_pd (em1, two)));
        const auto result = _mm_or_ps (_mm_cvtpd_ps (magnitude), _mm_cvtpd_ps (sign));

        _mm_storel_epi64 (reinterpret_cast<__m128i*> (out + i), _mm_castps_si128 (result));
    }
#endif

    for (; i < n; ++i)
        out[i] = FastMath::tanh (in[i]);
}

/** log10 (x) for a positive x (denormals included). */
inline float log10 (float x) noexcept
{
    using namespace detail;
    const auto bits = bitsOf ((double) x);
    auto exponent = (double) ((bits >> 52) - 1023);
    // The mantissa as a number in [1, 2), moved to [sqrt(1/2), sqrt(2)).
    auto m = doubleFromBits (((std::uint64_t) bits & 0x000FFFFFFFFFFFFFull) | 0x3FF0000000000000ull);
    const auto above = m > sqrtTwo;
    m = above ? 0.5 * m : m;
    exponent = above ? exponent + 1.0 : exponent;

    // ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172.
    const auto s = (m - 1.0) / (m + 1.0);
    const auto s2 = s * s;
    auto p = 1.0 / 13.0;
    p = p * s2 + 1.0 / 11.0;
    p = p * s2 + 1.0 / 9.0;
    p = p * s2 + 1.0 / 7.0;
    p = p * s2 + 1.0 / 5.0;
    p = p * s2 + 1.0 / 3.0;
    const auto lnM = 2.0 * s + 2.0 * s * s2 * p;
    return (float) ((exponent * ln2 + lnM) * log10OfE);
}

/** 10^x for x between about -300 and 300. */
inline float exp10 (float x) noexcept
{
    using namespace detail;
    const auto t = (double) x * log2Of10;
    const auto shifted = t + roundingShift;
    const auto k = shifted - roundingShift;
    const auto r = (t - k) * ln2;
    const auto scale = doubleFromBits ((std::uint64_t) (bitsOf (shifted) - bitsOf (roundingShift) + 1023) << 52);
    return (float) (scale * (1.0 + expm1Reduced (r)));
}
} // namespace FastMath
