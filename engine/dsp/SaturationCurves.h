#pragma once

#include "engine/dsp/FloatPairMath.h"
#include "engine/dsp/VectorTanh.h"

#include <algorithm>

// The saturation flavours' tanh curves and the texture curve, in single precision.
//
// Each curve is the tanh (VectorTanh) of a bent argument, and each argument is written once,
// below. The curves take one value at a time; the stages work out the arguments of a piece of
// samples with the same argument functions, take all their tanh values in one
// VectorTanh::process call (the same bits as VectorTanh::scalar) and use the results in a second
// loop. So a curve changed here changes in every stage that uses it.

/** Cubic bend with a slight even (asymmetric) term; drives the WARMTH flavour. */
inline float cubicTanhArgument (float x, float drive) noexcept
{
    const auto a = x * drive;
    return a + 0.3f * a * a - 0.1f * a * a * a;
}

/** Soft cubic that pulls back before the tanh limits; drives PUNCH. */
inline float softCubicTanhArgument (float x, float drive) noexcept
{
    const auto a = x * drive;
    return a - 0.333f * a * a * a + 0.01f * a * a;
}

/** Quartic bend for inputs within +-1; drives QUOR. */
inline float quarticTanhArgument (float x) noexcept
{
    const auto x2 = x * x;
    return x + 0.2f * x2 - 0.6f * x2 * x + 0.4f * x2 * x2;
}

/** Positive values as they are, the others by 0.8: the negative half-wave saturates later. For
    float and, lane by lane, for FloatPair (TAPE's two channels). */
template <typename Value>
inline Value asymmetricTanhArgument (Value x) noexcept
{
    return ifGreater (x, Value (0.0f), x, 0.8f * x);
}

/** Driven by 10 b + 1 for a drive amount b of 0..1; drives TUBE. */
inline float driveTanhArgument (float x, float driveAmount) noexcept { return (10.0f * driveAmount + 1.0f) * x; }

/** tanh (a + 0.3 a^2 - 0.1 a^3) with a = x drive. */
inline float cubicTanhCurve (float x, float drive) noexcept { return VectorTanh::scalar (cubicTanhArgument (x, drive)); }

/** tanh (a - 0.333 a^3 + 0.01 a^2) with a = x drive. */
inline float softCubicTanhCurve (float x, float drive) noexcept
{
    return VectorTanh::scalar (softCubicTanhArgument (x, drive));
}

/** tanh (x + 0.2 x^2 - 0.6 x^3 + 0.4 x^4). */
inline float quarticTanhCurve (float x) noexcept { return VectorTanh::scalar (quarticTanhArgument (x)); }

/** tanh (x) for x > 0, else tanh (0.8 x). */
inline float asymmetricTanh (float x) noexcept { return VectorTanh::scalar (asymmetricTanhArgument (x)); }

/** tanh ((10 b + 1) x). */
inline float driveTanh (float x, float driveAmount) noexcept
{
    return VectorTanh::scalar (driveTanhArgument (x, driveAmount));
}

/** The texture curve's two tanh arguments: e = tanh (drive bias) at the bias point and
    f = tanh ((x + bias) drive) at the sample. */
inline float textureBiasArgument (float drive, float bias) noexcept { return drive * bias; }
inline float textureSampleArgument (float x, float drive, float bias) noexcept { return (x + bias) * drive; }

/** The texture curve from its two tanh values e and f (see textureBiasArgument and
    textureSampleArgument).

    A tanh biased by a small offset and normalised by its slope at the bias point, blended into
    the dry signal. Near zero it is the identity with a bias-dependent bend, so a slowly moving
    bias gives a faint, drifting colour. */
inline float textureCurveFrom (float x, float e, float f, float drive, float blend) noexcept
{
    const auto slope = (1.0f - e * e) * drive;
    return x + ((f - e) / std::max (slope, 0.05f) - x) * blend;
}

/** x + ((f - e) / max ((1 - e^2) drive, 0.05) - x) blend, with e = tanh (drive bias) and
    f = tanh ((x + bias) drive). */
inline float textureCurve (float x, float drive, float bias, float blend) noexcept
{
    return textureCurveFrom (x,
                             VectorTanh::scalar (textureBiasArgument (drive, bias)),
                             VectorTanh::scalar (textureSampleArgument (x, drive, bias)),
                             drive,
                             blend);
}
