/*
 * Computes one-pole follower coefficients from a time constant, rounds values to a step, and grows
 * scratch buffers for the engine's control code.
 */
#include "engine/dsp/ControlFunctions.h"

float timeConstantCoefficient (double milliseconds, double sampleRate) noexcept
{
    // For example, 10 ms at 48 kHz is 480 samples, giving exp(-1/480) ≈ 0.99792.
    return (float) std::exp (-1.0 / (milliseconds / 1000.0 * sampleRate));
}

float timeConstantIncrement (double milliseconds, double sampleRate) noexcept
{
    // In double precision: the short increments are small differences from 1.
    return (float) (1.0 - std::exp (-1.0 / (milliseconds / 1000.0 * sampleRate)));
}

double roundToStep (double value, double step) noexcept { return std::round (value / step) * step; }

void ensureScratchSize (std::vector<float>& buffer, int n)
{
    if (n > 0 && buffer.size() < (size_t) n)
        buffer.resize ((size_t) n);
}

