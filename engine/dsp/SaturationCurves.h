#pragma once

#include "engine/dsp/FastMath.h"

#include <algorithm>
#include <cmath>

// The waveshapers of the saturation flavours and the texture stage. All work in single precision
// and are cheap enough to run per sample.
//
// Only the last two shapers of the chain, WARMTH's and the texture's, use FastMath's tanh. The
// earlier ones keep the C library's: the folding polynomials of PUNCH and QUOR after them
// magnify a difference of one unit in the last place of a tanh many thousand times when every
// stage is driven, so there a faster tanh would audibly move the sound.

/** The C library's tanh, without the call where its result is known: from 10 on, tanh differs
    from 1 by less than a tenth of a unit in the last place below 1, so every float tanh
    within 0.9 units of the exact value returns exactly +-1 there. Driven stages spend much of
    their time there. NaN still goes to the library. */
inline float libraryTanh (float x) noexcept
{
    if (std::abs (x) >= 10.0f)
        return std::copysign (1.0f, x);

    return std::tanh (x);
}

/** Cubic-bent tanh with a slight even (asymmetric) term; drives the WARMTH flavour. */
inline float cubicTanhCurve (float x, float drive) noexcept
{
    const auto a = x * drive;
    return FastMath::tanh (a + 0.3f * a * a - 0.1f * a * a * a);
}

/** Softened tanh: the cubic term pulls back before the tanh limits; drives PUNCH. */
inline float softCubicTanhCurve (float x, float drive) noexcept
{
    const auto a = x * drive;
    return libraryTanh (a - 0.333f * a * a * a + 0.01f * a * a);
}

/** Quartic-bent tanh for inputs within +-1; drives QUOR. */
inline float quarticTanhCurve (float x) noexcept
{
    const auto x2 = x * x;
    return libraryTanh (x + 0.2f * x2 - 0.6f * x2 * x + 0.4f * x2 * x2);
}

/** tanh with the negative half driven 20 % less, which adds even harmonics. */
inline float asymmetricTanh (float x) noexcept
{
    // One tanh of the chosen argument: the sign of the signal costs no mispredicted branch.
    const auto scaled = 0.8f * x;
    return libraryTanh (x > 0.0f ? x : scaled);
}

/** tanh driven by 10 b + 1 for a drive amount b of 0..1. */
inline float driveTanh (float x, float driveAmount) noexcept { return libraryTanh ((10.0f * driveAmount + 1.0f) * x); }

/** A tanh biased by a small offset and normalised by its slope at the bias point, blended into
    the dry signal. Near zero it is the identity with a bias-dependent bend, so a slowly moving
    bias gives a faint, drifting colour. */
inline float textureCurve (float x, float drive, float bias, float blend) noexcept
{
    const auto e = FastMath::tanhOfSmall (drive * bias);
    const auto f = FastMath::tanh ((x + bias) * drive);
    const auto slope = (1.0f - e * e) * drive;
    return x + ((f - e) / std::max (slope, 0.05f) - x) * blend;
}
