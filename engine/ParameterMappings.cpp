/*
 * Turns raw parameter values into engine settings: choice values become indexes, and modes become
 * one-hot weights, an input high-pass Q and a limiter release pole. Cut-filter values are rounded
 * to whole hertz first, so the corner, the on/off test and the stored form all agree at the 10 and
 * 20000 Hz edges.
 */
#include "engine/ParameterMappings.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float lowestCutHz = 10.0f;
constexpr float highestCutHz = 20000.0f;
} // namespace

int choiceIndex (float rawValue) noexcept
{
    // Anything not comparable (NaN) or absurd must not reach the float-to-int conversion.
    if (!(rawValue > -1000.0f && rawValue < 1000.0f))
        return -1;

    return (int) rawValue;
}

ModeWeights modeWeightsFor (int mode) noexcept
{
    ModeWeights weights;

    if (mode == ModeIndex::quor)
        weights.quor = 1.0f;
    else if (mode == ModeIndex::quorter)
        weights.quorter = 1.0f;
    else if (mode == ModeIndex::clean)
        weights.clean = 1.0f;

    return weights;
}

float inputHighPassQ (int mode) noexcept
{
    if (mode == ModeIndex::quor)
        return 1.2f;

    if (mode == ModeIndex::quorter)
        return 1.81f;

    return 0.707f;
}

float clipReleaseCoefficient (int clipMode, double sampleRate) noexcept
{
    const auto releaseSeconds = clipMode == ModeIndex::clipAggro ? 0.01 : 0.15;
    // The pole is exp(-1/(fs*T)); at 48000 Hz and 0.15 s that is exp(-1/7200), about 0.99986. The
    // rate is floored at 1, so a zero or negative rate cannot divide by zero.
    return (float) std::exp (-1.0 / (std::max (1.0, sampleRate) * releaseSeconds));
}

float lowCutCornerFrequency (float value) noexcept
{
    const auto hz = std::round (value);
    return hz < lowestCutHz ? lowestCutHz : std::min (hz, highestCutHz);
}

float highCutCornerFrequency (float value) noexcept
{
    const auto hz = std::round (value);

    if (hz > highestCutHz)
        return highestCutHz;

    return hz < lowestCutHz ? lowestCutHz : hz;
}

bool isLowCutActive (float value) noexcept { return std::round (value) >= lowestCutHz; }

bool isHighCutActive (float value) noexcept { return std::round (value) <= highestCutHz; }

float snapLowCutValue (float value) noexcept
{
    const auto hz = std::round (value);
    // A value that rounds below 10, such as 9.4, collapses to the OFF value 0.
    return hz < lowestCutHz ? 0.0f : std::min (hz, highestCutHz);
}

float snapHighCutFrequency (float value) noexcept
{
    const auto hz = std::round (value);

    // A value that rounds above 20000, such as 20000.6, becomes the OFF value 20001.
    if (hz > highestCutHz)
        return 20001.0f;

    return hz < lowestCutHz ? lowestCutHz : hz;
}
