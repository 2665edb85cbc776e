#pragma once

#include "engine/dsp/VectorExtensions.h"

#include <cstring>

/** Two floats worked on together, one lane for each channel of a stereo block loop.

    Every operator does the same single float operation on each lane, so a recursion written
    once for FloatPair gives each lane exactly what it gives a plain float, to the last bit. With
    the vector extensions (QUORVEL_VECTOR_EXTENSIONS) the pair lives in one SIMD register and both
    channels take one instruction per operation; without them it is two plain floats.
*/
struct FloatPair
{
#if QUORVEL_VECTOR_EXTENSIONS
    using Lanes = float __attribute__ ((vector_size (8)));

    Lanes lanes;

    FloatPair() noexcept : lanes{0.0f, 0.0f} {}
    FloatPair (float both) noexcept : lanes{both, both} {}
    FloatPair (float first, float second) noexcept : lanes{first, second} {}

    float first() const noexcept { return lanes[0]; }
    float second() const noexcept { return lanes[1]; }

    /** Lane i (0 or 1). */
    float operator[] (int i) const noexcept { return lanes[i]; }
    void setLane (int i, float value) noexcept { lanes[i] = value; }

    /** The lanes the other way round. */
    FloatPair swapped() const noexcept { return fromLanes (Lanes{lanes[1], lanes[0]}); }

    /** The pair at p[0], p[1], and back. */
    static FloatPair load (const float* p) noexcept
    {
        FloatPair x;
        std::memcpy (&x.lanes, p, sizeof x.lanes);
        return x;
    }

    void store (float* p) const noexcept { std::memcpy (p, &lanes, sizeof lanes); }

    /** A pair from the compiler's vector. */
    static FloatPair fromLanes (Lanes l) noexcept
    {
        FloatPair p;
        p.lanes = l;
        return p;
    }

    friend FloatPair operator+ (FloatPair a, FloatPair b) noexcept { return fromLanes (a.lanes + b.lanes); }
    friend FloatPair operator- (FloatPair a, FloatPair b) noexcept { return fromLanes (a.lanes - b.lanes); }
    friend FloatPair operator* (FloatPair a, FloatPair b) noexcept { return fromLanes (a.lanes * b.lanes); }
    friend FloatPair operator/ (FloatPair a, FloatPair b) noexcept { return fromLanes (a.lanes / b.lanes); }
    friend FloatPair operator- (FloatPair a) noexcept { return fromLanes (-a.lanes); }
#else
    float a = 0.0f, b = 0.0f;

    FloatPair() noexcept = default;
    FloatPair (float both) noexcept : a (both), b (both) {}
    FloatPair (float first, float second) noexcept : a (first), b (second) {}

    float first() const noexcept { return a; }
    float second() const noexcept { return b; }

    /** Lane i (0 or 1). */
    float operator[] (int i) const noexcept { return i == 0 ? a : b; }
    void setLane (int i, float value) noexcept { (i == 0 ? a : b) = value; }

    /** The lanes the other way round. */
    FloatPair swapped() const noexcept { return {b, a}; }

    /** The pair at p[0], p[1], and back. */
    static FloatPair load (const float* p) noexcept { return {p[0], p[1]}; }
    void store (float* p) const noexcept { p[0] = a, p[1] = b; }

    friend FloatPair operator+ (FloatPair x, FloatPair y) noexcept { return {x.a + y.a, x.b + y.b}; }
    friend FloatPair operator- (FloatPair x, FloatPair y) noexcept { return {x.a - y.a, x.b - y.b}; }
    friend FloatPair operator* (FloatPair x, FloatPair y) noexcept { return {x.a * y.a, x.b * y.b}; }
    friend FloatPair operator/ (FloatPair x, FloatPair y) noexcept { return {x.a / y.a, x.b / y.b}; }
    friend FloatPair operator- (FloatPair x) noexcept { return {-x.a, -x.b}; }
#endif
};
