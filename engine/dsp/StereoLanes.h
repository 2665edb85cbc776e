#pragma once

#include "engine/dsp/Decibels.h"
#include "engine/dsp/IirFilter.h"

#include <cmath>
#include <cstdint>
#include <cstring>

/** Two channels' floats side by side, lane 0 the left channel and lane 1 the right, so that a
    stage's per-channel arithmetic runs for both channels in one instruction. Every operation works
    lane by lane with the same single-precision step as the scalar code it replaces (no fused
    multiply-adds, no reordering), so each lane's result equals the scalar result to the last bit.

    With GCC or Clang this is a vector of the compiler's own; elsewhere a pair of floats with the
    same operators.
*/
namespace StereoLanes
{
#if defined(__GNUC__) || defined(__clang__)
using Floats = float __attribute__ ((vector_size (8)));
using Masks = std::int32_t __attribute__ ((vector_size (8)));

inline Floats splat (float x) noexcept { return Floats{x, x}; }

/** x where a > b, else y, lane by lane. */
inline Floats ifGreater (Floats a, Floats b, Floats x, Floats y) noexcept
{
    const Masks m = a > b;
    return (Floats) (((Masks) x & m) | ((Masks) y & ~m));
}

/** x where a == b, else y, lane by lane. */
inline Floats ifEqual (Floats a, Floats b, Floats x, Floats y) noexcept
{
    const Masks m = a == b;
    return (Floats) (((Masks) x & m) | ((Masks) y & ~m));
}

inline Floats abs (Floats x) noexcept { return (Floats) ((Masks) x & 0x7fffffff); }
#else
struct Floats
{
    float lanes[2];

    float operator[] (int i) const noexcept { return lanes[i]; }
    float& operator[] (int i) noexcept { return lanes[i]; }

#define QUORVEL_STEREO_LANES_OPERATOR(op)                                                                              \
    friend Floats operator op (Floats a, Floats b) noexcept { return {{a[0] op b[0], a[1] op b[1]}}; }                 \
    friend Floats operator op (float a, Floats b) noexcept { return {{a op b[0], a op b[1]}}; }                        \
    friend Floats operator op (Floats a, float b) noexcept { return {{a[0] op b, a[1] op b}}; }
    QUORVEL_STEREO_LANES_OPERATOR (+)
    QUORVEL_STEREO_LANES_OPERATOR (-)
    QUORVEL_STEREO_LANES_OPERATOR (*)
#undef QUORVEL_STEREO_LANES_OPERATOR

    friend Floats operator- (Floats a) noexcept { return {{-a[0], -a[1]}}; }
};

inline Floats splat (float x) noexcept { return {{x, x}}; }

inline Floats ifGreater (Floats a, Floats b, Floats x, Floats y) noexcept
{
    return {{a[0] > b[0] ? x[0] : y[0], a[1] > b[1] ? x[1] : y[1]}};
}

inline Floats ifEqual (Floats a, Floats b, Floats x, Floats y) noexcept
{
    return {{a[0] == b[0] ? x[0] : y[0], a[1] == b[1] ? x[1] : y[1]}};
}

inline Floats abs (Floats x) noexcept { return {{std::abs (x[0]), std::abs (x[1])}}; }
#endif

inline Floats pair (float left, float right) noexcept
{
    auto x = splat (left);
    x[1] = right;
    return x;
}

/** The pair at p[0], p[1]. */
inline Floats load (const float* p) noexcept
{
    Floats x;
    std::memcpy (&x, p, sizeof x);
    return x;
}

inline void store (float* p, Floats x) noexcept { std::memcpy (p, &x, sizeof x); }

/** juce::jlimit (lower, upper, x) lane by lane. */
inline Floats limit (float lower, float upper, Floats x) noexcept
{
    return ifGreater (splat (lower), x, splat (lower), ifGreater (x, splat (upper), splat (upper), x));
}

/** decibelsToGain for two values at once, by its steps in each lane. */
inline Floats decibelsToGain (Floats decibels) noexcept
{
    const auto position = (decibels + 60.0f) / 0.01f;
    Floats lower, upper, index;

    for (int c = 0; c < 2; ++c)
    {
        // Lanes outside the table's range take an end entry below; they read entry 0 meanwhile.
        auto j = decibels[c] > -60.0f && decibels[c] < 60.0f ? (int) position[c] : 0;
        j = j < decibelTableSize - 1 ? j : decibelTableSize - 2;
        lower[c] = decibelTable[(std::size_t) j];
        upper[c] = decibelTable[(std::size_t) j + 1];
        index[c] = (float) j;
    }

    const auto inside = lower + (position - index) * (upper - lower);
    return ifGreater (decibels, splat (-60.0f),
                      ifGreater (splat (60.0f), decibels, inside, splat (decibelTable.back())),
                      splat (decibelTable.front()));
}

/** Two IirFilter::Section recursions, one per lane, by the same steps. */
struct Section
{
    Floats b0, b1, b2, a1, a2, s0, s1;

    static Section of (const IirFilter::Section& left, const IirFilter::Section& right) noexcept
    {
        Section s;
        s.b0[0] = left.b0, s.b0[1] = right.b0;
        s.b1[0] = left.b1, s.b1[1] = right.b1;
        s.b2[0] = left.b2, s.b2[1] = right.b2;
        s.a1[0] = left.a1, s.a1[1] = right.a1;
        s.a2[0] = left.a2, s.a2[1] = right.a2;
        s.s0[0] = left.s0, s.s0[1] = right.s0;
        s.s1[0] = left.s1, s.s1[1] = right.s1;
        return s;
    }

    /** Writes lane c's state back into section. */
    void storeLane (int c, IirFilter::Section& section) const noexcept
    {
        section.s0 = s0[c];
        section.s1 = s1[c];
    }

    Floats process (Floats sample) noexcept
    {
        const auto output = (b0 * sample) + s0;
        s0 = (b1 * sample) - (a1 * output) + s1;
        s1 = (b2 * sample) - (a2 * output);
        return output;
    }
};
} // namespace StereoLanes
