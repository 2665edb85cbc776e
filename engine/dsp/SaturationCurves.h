#pragma once

#include "engine/dsp/FloatPairMath.h"
#include "engine/dsp/VectorTanh.h"

#include <algorithm>

// The saturation flavours' tanh curves and the texture curve, in single precision.
//
// Each curve is the tanh (VectorTanh) of a bent argument, and each argument is written once,
// below, beside the drive map of the stage that uses it (the factor the stage drives the curve's
// input by, from its own drive value). The curves take one value at a time; the stages work out
// the arguments of a piece of samples with the same argument functions and drive maps, take all
// their tanh values in one VectorTanh::process call (the same bits as VectorTanh::scalar) and use
// the results in a second loop. So a curve or a drive map changed here changes in every stage
// that uses it.
//
// At full drive a full-scale sample goes in well beyond +-1: to +-4 in PUNCH, +-5.8 in TAPE,
// +-7 in WARMTH and QUOR and +-11 in TUBE (louder samples further, except in QUOR, which clamps
// its input to +-1 first). The tanh of a plain or a piecewise linear argument just saturates
// there; the polynomial bends fold over as their formulas say, and each says below where. That
// fold is part of the sound.

/** Cubic bend with a slight even (asymmetric) term; drives the WARMTH flavour.

    It folds over on both sides (a = x drive): upwards it peaks at a = 3.08 (a tanh of 0.995),
    falls back through 0 at a = 5 and heads for -1 beyond; downwards it turns already at
    a = -1.08 (a tanh of -0.54), comes back through 0 at a = -2 and heads for +1 beyond. */
inline float cubicTanhArgument (float x, float drive) noexcept
{
    const auto a = x * drive;
    return a + 0.3f * a * a - 0.1f * a * a * a;
}

/** WARMTH's drive for its amount (0..1): 6 a + 1, so up to 7. */
inline float warmthCurveDrive (float amount) noexcept { return 6.0f * amount + 1.0f; }

/** Soft cubic that pulls back before the tanh limits; drives PUNCH.

    It turns at a = 1.01 and a = -0.99 (a = x drive; a tanh of 0.59 and -0.58), passes back
    through 0 at a = 1.75 and a = -1.72 and heads for the opposite limit beyond. */
inline float softCubicTanhArgument (float x, float drive) noexcept
{
    const auto a = x * drive;
    return a - 0.333f * a * a * a + 0.01f * a * a;
}

/** PUNCH's drive for its drive value g (0..1): 3 g + 1, so up to 4. */
inline float punchCurveDrive (float drive) noexcept { return 3.0f * drive + 1.0f; }

/** Quartic bend; drives QUOR, which feeds it its input clamped to +-1 times its drive, so up
    to +-7.

    Upwards it rises all the way and heads for +1. Downwards it turns at x = -0.54 (a tanh of
    -0.34), passes back through 0 at x = -0.92 and heads for +1 below that: a sample driven
    beyond -0.92 comes out positive. */
inline float quarticTanhArgument (float x) noexcept
{
    const auto x2 = x * x;
    return x + 0.2f * x2 - 0.6f * x2 * x + 0.4f * x2 * x2;
}

/** QUOR's drive for its drive value g (0..1): 6 g + 1, so up to 7. */
inline float quorCurveDrive (float drive) noexcept { return 6.0f * drive + 1.0f; }

/** Positive values as they are, the others by 0.8: the negative half-wave saturates later. For
    float and, lane by lane, for FloatPair (TAPE's two channels). Rises all the way. */
template <typename Value>
inline Value asymmetricTanhArgument (Value x) noexcept
{
    return ifGreater (x, Value (0.0f), x, 0.8f * x);
}

/** TAPE's drive for its saturation s (0..1.2): 4 s + 1, so up to 5.8. */
inline float tapeCurveDrive (float saturation) noexcept { return 4.0f * saturation + 1.0f; }

/** TUBE's drive for its drive value b (0..1): 10 b + 1, so up to 11. */
inline float tubeCurveDrive (float driveAmount) noexcept { return 10.0f * driveAmount + 1.0f; }

/** Driven by tubeCurveDrive; drives TUBE. Rises all the way. */
inline float driveTanhArgument (float x, float driveAmount) noexcept { return tubeCurveDrive (driveAmount) * x; }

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
