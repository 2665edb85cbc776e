#pragma once

#include "engine/dsp/SaturationCurves.h"

#include <cmath>

/** The saturation and texture curves one value at a time: the C library's tanh of the renderer's
    own arguments. The stages take the tanh values of a whole piece at once, which gives the same
    bits; these are the models the tests hold the curves and the stages to. */
inline float cubicTanhCurve (float x, float drive) { return std::tanh (cubicTanhArgument (x, drive)); }
inline float softCubicTanhCurve (float x, float drive) { return std::tanh (softCubicTanhArgument (x, drive)); }
inline float quarticTanhCurve (float x) { return std::tanh (quarticTanhArgument (x)); }
inline float driveTanhCurve (float x, float driveAmount) { return std::tanh (driveTanhArgument (x, driveAmount)); }

inline float textureCurve (float x, float drive, float bias, float blend)
{
    return textureCurveFrom (x, std::tanh (drive * bias), std::tanh ((x + bias) * drive), drive, blend);
}
