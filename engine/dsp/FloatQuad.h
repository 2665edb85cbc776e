#pragma once

#include "engine/dsp/FloatPair.h"
#include "engine/dsp/VectorExtensions.h"

/** Four floats worked on together: two FloatPairs side by side in one SIMD register. Every
    operator does the same single float operation on each lane, as FloatPair's do, so each lane
    gets exactly what a plain float would. Without the vector extensions it is two FloatPairs. */
struct FloatQuad
{
#if QUORVEL_VECTOR_EXTENSIONS
    using Lanes = float __attribute__ ((vector_size (16)));

    Lanes lanes;

    FloatQuad() noexcept : lanes{0.0f, 0.0f, 0.0f, 0.0f} {}
    FloatQuad (float all) noexcept : lanes{all, all, all, all} {}

    /** a in the first two lanes, b in the last two. */
    FloatQuad (FloatPair a, FloatPair b) noexcept : lanes{a.first(), a.second(), b.first(), b.second()} {}

    FloatPair low() const noexcept { return {lanes[0], lanes[1]}; }
    FloatPair high() const noexcept { return {lanes[2], lanes[3]}; }

    static FloatQuad fromLanes (Lanes l) noexcept
    {
        FloatQuad q;
        q.lanes = l;
        return q;
    }

    friend FloatQuad operator+ (FloatQuad a, FloatQuad b) noexcept { return fromLanes (a.lanes + b.lanes); }
    friend FloatQuad operator- (FloatQuad a, FloatQuad b) noexcept { return fromLanes (a.lanes - b.lanes); }
    friend FloatQuad operator* (FloatQuad a, FloatQuad b) noexcept { return fromLanes (a.lanes * b.lanes); }
#else
    FloatPair lowPair, highPair;

    FloatQuad() noexcept = default;
    FloatQuad (float all) noexcept : lowPair (all), highPair (all) {}
    FloatQuad (FloatPair a, FloatPair b) noexcept : lowPair (a), highPair (b) {}

    FloatPair low() const noexcept { return lowPair; }
    FloatPair high() const noexcept { return highPair; }

    friend FloatQuad operator+ (FloatQuad a, FloatQuad b) noexcept { return {a.lowPair + b.lowPair, a.highPair + b.highPair}; }
    friend FloatQuad operator- (FloatQuad a, FloatQuad b) noexcept { return {a.lowPair - b.lowPair, a.highPair - b.highPair}; }
    friend FloatQuad operator* (FloatQuad a, FloatQuad b) noexcept { return {a.lowPair * b.lowPair, a.highPair * b.highPair}; }
#endif
};

/** Two values of one width side by side in a value of twice that width, and the two halves back:
    two floats in a FloatPair, two FloatPairs in a FloatQuad. */
inline FloatPair joined (float a, float b) noexcept { return {a, b}; }
inline FloatQuad joined (FloatPair a, FloatPair b) noexcept { return {a, b}; }
inline float lowHalf (FloatPair x) noexcept { return x.first(); }
inline float highHalf (FloatPair x) noexcept { return x.second(); }
inline FloatPair lowHalf (FloatQuad x) noexcept { return x.low(); }
inline FloatPair highHalf (FloatQuad x) noexcept { return x.high(); }
