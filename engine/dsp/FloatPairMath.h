#pragma once

#include "engine/dsp/Decibels.h"
#include "engine/dsp/FloatPair.h"

#include <cmath>
#include <cstdint>

/** Lane-wise choices and functions on FloatPair, each lane by the same single float steps as the
    scalar code it stands for (no fused multiply-adds, no reordering), so each lane's result
    equals the scalar result to the last bit. */

#if defined(__GNUC__) || defined(__clang__)
/** x where a > b, else y, lane by lane. */
inline FloatPair ifGreater (FloatPair a, FloatPair b, FloatPair x, FloatPair y) noexcept
{
    using Masks = std::int32_t __attribute__ ((vector_size (8)));
    const Masks m = a.lanes > b.lanes;
    return FloatPair::fromLanes ((FloatPair::Lanes) (((Masks) x.lanes & m) | ((Masks) y.lanes & ~m)));
}

/** x where a == b, else y, lane by lane. */
inline FloatPair ifEqual (FloatPair a, FloatPair b, FloatPair x, FloatPair y) noexcept
{
    using Masks = std::int32_t __attribute__ ((vector_size (8)));
    const Masks m = a.lanes == b.lanes;
    return FloatPair::fromLanes ((FloatPair::Lanes) (((Masks) x.lanes & m) | ((Masks) y.lanes & ~m)));
}

inline FloatPair abs (FloatPair x) noexcept
{
    using Masks = std::int32_t __attribute__ ((vector_size (8)));
    return FloatPair::fromLanes ((FloatPair::Lanes) ((Masks) x.lanes & 0x7fffffff));
}
#else
inline FloatPair ifGreater (FloatPair a, FloatPair b, FloatPair x, FloatPair y) noexcept
{
    return {a.a > b.a ? x.a : y.a, a.b > b.b ? x.b : y.b};
}

inline FloatPair ifEqual (FloatPair a, FloatPair b, FloatPair x, FloatPair y) noexcept
{
    return {a.a == b.a ? x.a : y.a, a.b == b.b ? x.b : y.b};
}

inline FloatPair abs (FloatPair x) noexcept { return {std::abs (x.a), std::abs (x.b)}; }
#endif

/** juce::jlimit (lower, upper, x) lane by lane. */
inline FloatPair limit (float lower, float upper, FloatPair x) noexcept
{
    return ifGreater (lower, x, lower, ifGreater (x, upper, upper, x));
}

/** decibelsToGain for two values at once, by its steps in each lane. */
inline FloatPair decibelsToGain (FloatPair decibels) noexcept
{
    const auto position = (decibels + 60.0f) / 0.01f;
    FloatPair lower, upper, index;

    for (int c = 0; c < 2; ++c)
    {
        // Lanes outside the table's range take an end entry below; they read entry 0 meanwhile.
        auto j = decibels[c] > -60.0f && decibels[c] < 60.0f ? (int) position[c] : 0;
        j = j < decibelTableSize - 1 ? j : decibelTableSize - 2;
        lower.setLane (c, decibelTable[(std::size_t) j]);
        upper.setLane (c, decibelTable[(std::size_t) j + 1]);
        index.setLane (c, (float) j);
    }

    const auto inside = lower + (position - index) * (upper - lower);
    return ifGreater (decibels, -60.0f, ifGreater (60.0f, decibels, inside, decibelTable.back()), decibelTable.front());
}

/** The scalar forms of the choices, for code written once for float and FloatPair. */
inline float ifGreater (float a, float b, float x, float y) noexcept { return a > b ? x : y; }
inline float ifEqual (float a, float b, float x, float y) noexcept { return a == b ? x : y; }
