#include "engine/dsp/VectorTanh.h"
#include "engine/dsp/FastMathCoefficients.h"
#include "engine/dsp/VectorExtensions.h"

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
namespace C = FastMathCoefficients::vectorTanh;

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

/** tanh (a) for 0 <= a < C::threshold: a + a t P (t), t = a^2. */
inline float tanhBelowThreshold (float a) noexcept
{
    const auto t = a * a;
    auto p = C::p4;
    p = p * t + C::p3;
    p = p * t + C::p2;
    p = p * t + C::p1;
    p = p * t + C::p0;
    return a + a * (t * p);
}

/** tanh (a) for C::threshold <= a <= C::clamp: 1 - 2 / (e^(2a) + 1). */
inline float tanhFromThreshold (float a) noexcept
{
    const auto z = a + a;
    const auto n = (z * C::invLn2 + C::roundingShift) - C::roundingShift; // the nearest integer
    const auto r = (z - n * C::ln2High) - n * C::ln2Low; // n ln2High is exact, and so is the first difference
    auto q = C::q4;
    q = q * r + C::q3;
    q = q * r + C::q2;
    q = q * r + C::q1;
    q = q * r + C::q0;
    const auto powerOfR = 1.0f + (r + (r * r) * q);
    const auto e = floatFromBits (bitsOf (powerOfR) + ((std::uint32_t) (std::int32_t) n << 23)); // times 2^n
    return 1.0f - 2.0f / (e + 1.0f);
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

/** VectorTanh::scalar's steps in every lane: both forms are worked out and each lane takes its
    own. */
template <typename Float, typename Int>
[[gnu::always_inline]] inline Float tanhLanes (const Float& x) noexcept
{
    const auto bits = (Int) x;
    const auto magnitudeBits = bits & splat<Int> ((std::int32_t) 0x7fffffff);
    const auto magnitude = (Float) magnitudeBits;
    const auto a = magnitude < C::clamp ? magnitude : splat<Float> (C::clamp);

    const auto t = a * a;
    auto p = C::p4 * t + C::p3;
    p = p * t + C::p2;
    p = p * t + C::p1;
    p = p * t + C::p0;
    const auto small = a + a * (t * p);

    const auto z = a + a;
    const auto n = (z * C::invLn2 + C::roundingShift) - C::roundingShift;
    const auto r = (z - n * C::ln2High) - n * C::ln2Low;
    auto q = C::q4 * r + C::q3;
    q = q * r + C::q2;
    q = q * r + C::q1;
    q = q * r + C::q0;
    const auto powerOfR = 1.0f + (r + (r * r) * q);
    const auto e = (Float) ((Int) powerOfR + (__builtin_convertvector (n, Int) << 23));
    const auto large = 1.0f - 2.0f / (e + 1.0f);

    auto y = a < C::threshold ? small : large;
    y = (Float) ((Int) y | (bits & splat<Int> ((std::int32_t) 0x80000000u)));

    // NaN stays NaN.
    return magnitudeBits > splat<Int> ((std::int32_t) infinityMagnitude) ? x : y;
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
    const auto magnitudeBits = bits & 0x7fffffffu;

    if (magnitudeBits > infinityMagnitude)
        return x;

    auto a = floatFromBits (magnitudeBits);
    a = a < C::clamp ? a : C::clamp;
    const auto y = a < C::threshold ? tanhBelowThreshold (a) : tanhFromThreshold (a);
    return floatFromBits (bitsOf (y) | (bits & 0x80000000u));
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
