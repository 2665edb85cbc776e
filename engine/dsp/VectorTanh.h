#pragma once

/** The float tanh of the C library on this platform, four values at a time.

    glibc's float tanh is the classic freely distributable fdlibm algorithm: tanh from expm1 of
    twice the magnitude, expm1 by an argument reduction by ln 2 and a rational approximation,
    everything in single precision. VectorTanh performs the same operations in the same order in
    SSE2 lanes (no fused multiply-adds), so each result equals std::tanh's to the last bit; a
    test compares it with the library on every float. On processors without SSE2 the same
    steps run one value at a time.

    The saturation stages gather a piece's tanh arguments, call process() once and use the
    results in a second loop.
*/
namespace VectorTanh
{
/** out[i] = tanh (in[i]) for 0 <= i < n. in and out may be the same array. Sixteen values go at
    a time where the processor has AVX-512, eight where it has AVX2, else four; maxLanes caps
    the width (the tests check every form the processor has). */
void process (const float* in, float* out, int n, int maxLanes = 16) noexcept;

/** The widest form this processor runs: 16, 8 or 4 lanes, or 1 without vector support. */
int widestLanes() noexcept;

/** tanh of one value by the same steps. */
float scalar (float x) noexcept;
} // namespace VectorTanh
