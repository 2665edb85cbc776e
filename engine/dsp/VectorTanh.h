#pragma once

/** The float tanh of the C library on this platform, several values at a time.

    glibc's float tanh is the classic freely distributable fdlibm algorithm: tanh from expm1 of
    twice the magnitude, expm1 by an argument reduction by ln 2 and a rational approximation,
    everything in single precision. VectorTanh performs the same operations in the same order in
    vector lanes (no fused multiply-adds: the build turns contraction off), so each result equals
    std::tanh's to the last bit; a test compares it with the library on every 61st float, and on
    every float on request. Without the vector extensions (QUORVEL_VECTOR_EXTENSIONS) the same
    steps run one value at a time.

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

/** tanh of one value by the same steps. */
float scalar (float x) noexcept;
} // namespace VectorTanh
