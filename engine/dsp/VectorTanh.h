#pragma once

/** tanh of floats, several values at a time, to at most 1.5 ulp.

    Below 0.5625 in magnitude tanh (a) = a + a^3 P (a^2); from there on 1 - 2 / (e^(2a) + 1), with
    e^(2a) by splitting 2a into n ln 2 + r and a polynomial for e^r; magnitudes from 10 on count
    as 10, where the result has rounded to 1 long since (from 9.011). The polynomials are fitted
    by tools/make_fast_math.py, which also measures the error. Every step is a single-precision
    operation in a fixed order (no fused multiply-adds: the build turns contraction off; no
    library function), so every lane width and the form without vector extensions
    (QUORVEL_VECTOR_EXTENSIONS off, one value at a time) give the same bits on every build. The
    sign of the input is kept (tanh (-0) is -0), +-infinity gives +-1 and NaN gives that NaN.

    The saturation stages gather a piece's tanh arguments, call process() once and use the
    results in a second loop.
*/
namespace VectorTanh
{
/** out[i] = tanh (in[i]) for 0 <= i < n. in and out may be the same array. Sixteen values go at
    a time where the processor has AVX-512, eight where it has AVX2, else four, and one without
    the vector extensions; maxLanes caps the width (the tests check every form the build has). */
void process (const float* in, float* out, int n, int maxLanes = 16) noexcept;

/** The widest form this build runs here: 16, 8 or 4 lanes, or 1 without the vector extensions. */
int widestLanes() noexcept;

/** tanh of one value by the same steps, the same bits. */
float scalar (float x) noexcept;
} // namespace VectorTanh
