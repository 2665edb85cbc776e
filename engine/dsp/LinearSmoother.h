#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>
#include <limits>

/** JUCE's linear SmoothedValue on floats, with the target test made tolerant.

    A new target that is approximately equal to the current one (absolute tolerance the smallest
    normal float, relative tolerance float epsilon; non-finite values only equal themselves) is
    ignored instead of restarting the ramp, whatever JUCE version the plug-in is built against.
    Otherwise a parameter that jitters by one ulp would keep a smoother ramping forever.

    It also remembers its ramp length so that the engine and its tests can see it.
*/
class LinearSmoother : public juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>
{
public:
    using SmoothedValue::SmoothedValue;

    /** Ramps over floor(sampleRate x rampLengthInSeconds) samples from now on and snaps the
        current value to the target. */
    void reset (double sampleRate, double rampLengthInSeconds) noexcept
    {
        reset ((int) std::floor (rampLengthInSeconds * sampleRate));
    }

    /** Ramps over numSteps samples from now on and snaps the current value to the target. */
    void reset (int numSteps) noexcept
    {
        rampLengthInSamples = numSteps;
        SmoothedValue::reset (numSteps);
    }

    /** Starts a ramp to a new target, jumps there at once when the ramp length is 0, and does
        nothing when the value is approximately the current target. */
    void setTargetValue (float newValue) noexcept
    {
        if (isApproximatelyEqual (newValue, getTargetValue()))
            return;

        SmoothedValue::setTargetValue (newValue);
    }

    /** The ramp length in samples set by the last reset. */
    int getRampLengthInSamples() const noexcept { return rampLengthInSamples; }

    /** Samples left in the running ramp (0 when settled). */
    int getCountdown() const noexcept { return countdown; }

    static bool isApproximatelyEqual (float a, float b) noexcept
    {
        if (!(std::isfinite (a) && std::isfinite (b)))
            return a == b;

        const auto difference = std::abs (a - b);
        return difference <= std::numeric_limits<float>::min() ||
               difference <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
    }

private:
    int rampLengthInSamples = 0;
};
