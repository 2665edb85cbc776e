#pragma once

#include <algorithm>

// The bent arguments of the saturation flavours' tanh curves and the texture curve, in single
// precision.
//
// Each curve is a tanh of a bent argument. The stages work out the arguments of a piece of
// samples first and take all their tanh values in one VectorTanh::process call, which gives
// VectorTanh::scalar's values to the last bit several values at a time.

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

/** Driven by 10 b + 1 for a drive amount b of 0..1. */
inline float driveTanhArgument (float x, float driveAmount) noexcept { return (10.0f * driveAmount + 1.0f) * x; }

/** The texture curve from its two tanh values: e = tanh (drive bias), f = tanh ((x + bias) drive).

    A tanh biased by a small offset and normalised by its slope at the bias point, blended into
    the dry signal. Near zero it is the identity with a bias-dependent bend, so a slowly moving
    bias gives a faint, drifting colour. */
inline float textureCurveFrom (float x, float e, float f, float drive, float blend) noexcept
{
    const auto slope = (1.0f - e * e) * drive;
    return x + ((f - e) / std::max (slope, 0.05f) - x) * blend;
}
