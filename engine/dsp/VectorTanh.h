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
/** out[i] = tanh (in[i]) for 0 <= i < n. in and out may be the same array. Where the
    processor has AVX2, eight values go at a time unless allowEightLanes is false (the tests
    check both forms). */
void process (const float* in, float* out, int n, bool allowEightLanes = true) noexcept;

/** tanh of one value by the same steps. */
float scalar (float x) noexcept;
} // namespace VectorTanh
