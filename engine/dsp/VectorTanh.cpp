#include "engine/dsp/VectorTanh.h"
#include "engine/dsp/VectorExtensions.h"

#include <cmath>
#include <cstdint>
#include <cstring>

// The vector extensions give vector types whose lanes take the ordinary operators; on x86 the
// eight- and sixteen-lane forms are picked at run time when the processor has AVX2 or AVX-512.
#if QUORVEL_VECTOR_EXTENSIONS && (defined(__x86_64__) || defined(__i386__))
#define QUORVEL_VECTOR_TANH_AVX2 1
#else
#define QUORVEL_VECTOR_TANH_AVX2 0
#endif

namespace
{
// Constants of the float expm1, by their bit patterns where that is how they are defined.
constexpr std::uint32_t ln2HighBits = 0x3f317180;             // ln 2, upper bits: k ln2High is exact
constexpr std::uint32_t ln2LowBits = 0x3717f7d1;              // ln 2 - ln2High
constexpr std::uint32_t invLn2Bits = 0x3fb8aa3b;              // 1 / ln 2
constexpr std::uint32_t halfLn2Magnitude = 0x3eb17218;        // |x| above 0.5 ln 2 is reduced
constexpr std::uint32_t threeHalvesLn2Magnitude = 0x3f851592; // below 1.5 ln 2, k is +-1
constexpr std::uint32_t tinyExpm1Magnitude = 0x33000000;      // 2^-25: expm1 (x) = x

// Rational approximation of expm1 on the reduced range.
constexpr float q1 = -3.3333335072e-02f;
constexpr float q2 = 1.5873016091e-03f;
constexpr float q3 = -7.9365076090e-05f;
constexpr float q4 = 4.0082177293e-06f;
constexpr float q5 = -2.0109921195e-07f;

// tanh: from 1 on, from expm1 (2|x|); below, from expm1 (-2|x|); below 2^-55 it is x; from 10
// on it rounds to +-1.
constexpr std::uint32_t oneMagnitude = 0x3f800000;
constexpr std::uint32_t tinyTanhMagnitude = 0x24000000;
constexpr std::uint32_t saturatedMagnitude = 0x41200000; // 10
constexpr std::uint32_t infinityMagnitude = 0x7f800000;

inline std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

inline float floatFromBits (std::uint32_t bits) noexcept
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

/** Adds k to the binary exponent of y. */
inline float scaleByPowerOfTwo (float y, int k) noexcept
{
    return floatFromBits (bitsOf (y) + ((std::uint32_t) k << 23));
}

float scalarExpm1 (float x) noexcept
{
    const auto magnitude = bitsOf (x) & 0x7fffffffu;
    const auto negative = x < 0.0f;
    auto c = 0.0f;
    int k = 0;

    if (magnitude > halfLn2Magnitude)
    {
        if (magnitude < threeHalvesLn2Magnitude)
            k = negative ? -1 : 1;
        else
            k = (int) (floatFromBits (invLn2Bits) * x + (negative ? -0.5f : 0.5f));

        const auto t = (float) k;
        const auto hi = x - t * floatFromBits (ln2HighBits);
        const auto lo = t * floatFromBits (ln2LowBits);
        x = hi - lo;
        c = (hi - x) - lo;
    }
    else if (magnitude < tinyExpm1Magnitude)
    {
        return x;
    }

    const auto hfx = 0.5f * x;
    const auto hxs = x * hfx;
    const auto r1 = 1.0f + hxs * (q1 + hxs * (q2 + hxs * (q3 + hxs * (q4 + hxs * q5))));
    const auto t = 3.0f - r1 * hfx;
    auto e = hxs * ((r1 - t) / (6.0f - x * t));

    if (k == 0)
        return x - (x * e - hxs);

    e = (x * (e - c) - c);
    e -= hxs;

    if (k == -1)
        return 0.5f * (x - e) - 0.5f;

    if (k == 1)
        return x < -0.25f ? -2.0f * (e - (x + 0.5f)) : 1.0f + 2.0f * (x - e);

    if (k <= -2 || k > 56)
        return scaleByPowerOfTwo (1.0f - (e - x), k) - 1.0f;

    if (k < 23)
        return scaleByPowerOfTwo (floatFromBits (oneMagnitude - (0x1000000u >> k)) - (e - x), k);

    return scaleByPowerOfTwo ((x - (e + floatFromBits ((std::uint32_t) (0x7f - k) << 23))) + 1.0f, k);
}

#if QUORVEL_VECTOR_EXTENSIONS
// The lane functions are always inlined, so returning wide vectors from them involves no
// calling convention; the compilers warn about the convention all the same.
#pragma GCC diagnostic ignored "-Wpsabi"

/** A vector with every lane set to value. */
template <typename Vector, typename Scalar>
[[gnu::always_inline]] inline Vector splat (Scalar value) noexcept
{
    return Vector{} + value;
}

/** expm1 of a vector of values, each by scalarExpm1's branch for its own k; the argument is
    2|x| or -2|x| of tanh (at most 32 and above -2), so k is 3..46 or -3..0. */
template <typename Float, typename Int>
[[gnu::always_inline]] inline Float expm1Lanes (const Float& x) noexcept
{
    const auto magnitude = (Int) x & splat<Int> ((std::int32_t) 0x7fffffff);
    const auto negative = x < splat<Float> (0.0f);
    const auto reduced = magnitude > splat<Int> ((std::int32_t) halfLn2Magnitude);
    const auto nearOne = magnitude < splat<Int> ((std::int32_t) threeHalvesLn2Magnitude);

    const auto kFar = __builtin_convertvector(
        floatFromBits (invLn2Bits) * x + (negative ? splat<Float> (-0.5f) : splat<Float> (0.5f)), Int);
    const auto k = reduced
                       ? (nearOne ? (negative ? splat<Int> ((std::int32_t) -1) : splat<Int> ((std::int32_t) 1)) : kFar)
                       : splat<Int> ((std::int32_t) 0);

    // With k = 0, hi is x and lo and c are 0, as for an unreduced x.
    const auto t = __builtin_convertvector(k, Float);
    const auto hi = x - t * floatFromBits (ln2HighBits);
    const auto lo = t * floatFromBits (ln2LowBits);
    const auto xr = hi - lo;
    const auto c = (hi - xr) - lo;

    const auto hfx = 0.5f * xr;
    const auto hxs = xr * hfx;
    const auto r1 = 1.0f + hxs * (q1 + hxs * (q2 + hxs * (q3 + hxs * (q4 + hxs * q5))));
    const auto t3 = 3.0f - r1 * hfx;
    const auto e = hxs * ((r1 - t3) / (6.0f - xr * t3));

    const auto resultK0 = xr - (xr * e - hxs);
    const auto er = (xr * (e - c) - c) - hxs;
    const auto resultKMinus1 = 0.5f * (xr - er) - 0.5f;
    const auto scaled = [&k] (const Float& y) { return (Float) ((Int) y + (k << 23)); };
    const auto resultFar = scaled (1.0f - (er - xr)) - 1.0f;

    // 2^-k, and 1 - 2^-k, which is exact for 2 <= k < 23.
    const auto powerOfMinusK = (Float) ((splat<Int> ((std::int32_t) 0x7f) - k) << 23);
    const auto resultSmallK = scaled ((1.0f - powerOfMinusK) - (er - xr));
    const auto resultLargeK = scaled ((xr - (er + powerOfMinusK)) + 1.0f);

    auto result = k < 23 ? resultSmallK : resultLargeK;
    result = k < -1 ? resultFar : result;
    result = k == -1 ? resultKMinus1 : result;
    result = k == 0 ? resultK0 : result;
    return magnitude < splat<Int> ((std::int32_t) tinyExpm1Magnitude) ? x : result;
}

template <typename Float, typename Int>
[[gnu::always_inline]] inline Float tanhLanes (const Float& x) noexcept
{
    const auto bits = (Int) x;
    const auto magnitudeBits = bits & splat<Int> ((std::int32_t) 0x7fffffff);
    const auto magnitude = (Float) magnitudeBits;
    // Values from 10 on give +-1 below; keeping them there keeps expm1's argument small.
    const auto a = magnitude < 16.0f ? magnitude : splat<Float> (16.0f);

    const auto atLeastOne = magnitudeBits >= splat<Int> ((std::int32_t) oneMagnitude);
    const auto twiceA = a + a;
    const auto t = expm1Lanes<Float, Int> (atLeastOne ? twiceA : -twiceA);

    const auto tPlusTwo = t + 2.0f;
    auto z = atLeastOne ? 1.0f - 2.0f / tPlusTwo : -t / tPlusTwo;
    z = magnitudeBits < splat<Int> ((std::int32_t) tinyTanhMagnitude) ? a * (1.0f + a) : z;
    z = magnitudeBits >= splat<Int> ((std::int32_t) saturatedMagnitude) ? splat<Float> (1.0f) : z;
    z = (Float) ((Int) z | (bits & splat<Int> ((std::int32_t) 0x80000000u)));

    // NaN stays NaN.
    return magnitudeBits > splat<Int> ((std::int32_t) infinityMagnitude) ? x : z;
}

template <typename Float, typename Int>
[[gnu::always_inline]] inline void processLanes (const float* in, float* out, int n) noexcept
{
    constexpr int width = (int) (sizeof (Float) / sizeof (float));
    int i = 0;

    for (; i + width <= n; i += width)
    {
        Float x;
        std::memcpy (&x, in + i, sizeof x);
        x = tanhLanes<Float, Int> (x);
        std::memcpy (out + i, &x, sizeof x);
    }

    if (i < n)
    {
        Float x{};
        std::memcpy (&x, in + i, sizeof (float) * (size_t) (n - i));
        x = tanhLanes<Float, Int> (x);
        std::memcpy (out + i, &x, sizeof (float) * (size_t) (n - i));
    }
}

using Float4 = float __attribute__ ((vector_size (16)));
using Int4 = std::int32_t __attribute__ ((vector_size (16)));
using Float8 = float __attribute__ ((vector_size (32)));
using Int8 = std::int32_t __attribute__ ((vector_size (32)));
using Float16 = float __attribute__ ((vector_size (64)));
using Int16 = std::int32_t __attribute__ ((vector_size (64)));

void processFourLanes (const float* in, float* out, int n) noexcept { processLanes<Float4, Int4> (in, out, n); }

#if QUORVEL_VECTOR_TANH_AVX2
// Decided when the library loads, so that no call on the audio thread initialises anything.
int lanesOfThisProcessor() noexcept
{
    __builtin_cpu_init();

    if (__builtin_cpu_supports ("avx512f"))
        return 16;

    return __builtin_cpu_supports ("avx2") ? 8 : 4;
}

const int processorLanes = lanesOfThisProcessor();

__attribute__ ((target ("avx2"))) void processEightLanes (const float* in, float* out, int n) noexcept
{
    processLanes<Float8, Int8> (in, out, n);
}

__attribute__ ((target ("avx512f"))) void processSixteenLanes (const float* in, float* out, int n) noexcept
{
    processLanes<Float16, Int16> (in, out, n);
}
#endif
#endif
} // namespace

namespace VectorTanh
{
float scalar (float x) noexcept
{
    const auto bits = bitsOf (x);
    const auto magnitude = bits & 0x7fffffffu;

    if (magnitude > infinityMagnitude)
        return x;

    if (magnitude >= saturatedMagnitude)
        return std::copysign (1.0f, x);

    if (magnitude < tinyTanhMagnitude)
        return x * (1.0f + x);

    const auto a = std::abs (x);
    float z;

    if (magnitude >= oneMagnitude)
    {
        const auto t = scalarExpm1 (2.0f * a);
        z = 1.0f - 2.0f / (t + 2.0f);
    }
    else
    {
        const auto t = scalarExpm1 (-2.0f * a);
        z = -t / (t + 2.0f);
    }

    return (bits & 0x80000000u) == 0 ? z : -z;
}

void process (const float* in, float* out, int n, int maxLanes) noexcept
{
#if QUORVEL_VECTOR_TANH_AVX2
    const auto lanes = processorLanes < maxLanes ? processorLanes : maxLanes;

    if (lanes >= 16)
        return processSixteenLanes (in, out, n);

    if (lanes >= 8)
        return processEightLanes (in, out, n);
#endif

#if QUORVEL_VECTOR_EXTENSIONS
    if (maxLanes >= 4)
        return processFourLanes (in, out, n);
#else
    static_cast<void> (maxLanes); // one value at a time is the only form
#endif

    for (int i = 0; i < n; ++i)
        out[i] = scalar (in[i]);
}

int widestLanes() noexcept
{
#if QUORVEL_VECTOR_TANH_AVX2
    return processorLanes;
#elif QUORVEL_VECTOR_EXTENSIONS
    return 4;
#else
    return 1;
#endif
}
} // namespace VectorTanh
