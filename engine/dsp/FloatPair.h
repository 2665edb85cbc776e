#pragma once

/** Two floats worked on together, one lane for each channel of a stereo block loop.

    Every operator does the same single float operation on each lane, so a recursion written
    once for FloatPair gives each lane exactly what it gives a plain float, to the last bit. With
    GCC's or Clang's vector extensions the pair lives in one SIMD register and both channels
    take one instruction per operation; other compilers get two plain floats.
*/
struct FloatPair
{
#if defined(__GNUC__) || defined(__clang__)
    using Lanes = float __attribute__ ((vector_size (8)));

    Lanes lanes;

    FloatPair() noexcept : lanes{0.0f, 0.0f} {}
    FloatPair (float both) noexcept : lanes{both, both} {}
    FloatPair (float first, float second) noexcept : lanes{first, second} {}

    float first() const noexcept { return lanes[0]; }
    float second() const noexcept { return lanes[1]; }

    /** The lanes the other way round. */
    FloatPair swapped() const noexcept { return fromLanes (Lanes{lanes[1], lanes[0]}); }

    friend FloatPair operator+ (FloatPair a, FloatPair b) noexcept { return fromLanes (a.lanes + b.lanes); }
    friend FloatPair operator- (FloatPair a, FloatPair b) noexcept { return fromLanes (a.lanes - b.lanes); }
    friend FloatPair operator* (FloatPair a, FloatPair b) noexcept { return fromLanes (a.lanes * b.lanes); }

private:
    static FloatPair fromLanes (Lanes l) noexcept
    {
        FloatPair p;
        p.lanes = l;
        return p;
    }
#else
    float a = 0.0f, b = 0.0f;

    FloatPair() noexcept = default;
    FloatPair (float both) noexcept : a (both), b (both) {}
    FloatPair (float first, float second) noexcept : a (first), b (second) {}

    float first() const noexcept { return a; }
    float second() const noexcept { return b; }

    /** The lanes the other way round. */
    FloatPair swapped() const noexcept { return {b, a}; }

    friend FloatPair operator+ (FloatPair x, FloatPair y) noexcept { return {x.a + y.a, x.b + y.b}; }
    friend FloatPair operator- (FloatPair x, FloatPair y) noexcept { return {x.a - y.a, x.b - y.b}; }
    friend FloatPair operator* (FloatPair x, FloatPair y) noexcept { return {x.a * y.a, x.b * y.b}; }
#endif
};
