#pragma once

#include <limits>

/** The automatic gain match's running state and its sample-rate dependent coefficients.

    The match follows the power of the dry input and of the processed signal, gated by level,
    and moves a gain towards their ratio; a peak factor keeps boosted peaks near the dry ones.
    Construction gives unity gain with no recorded parameter signature; reset restarts every
    follower and hold for a new sample rate.
*/
struct AutoGainState
{
    /** Restarts the state (gains 1, gate closed, followers 0, holds 0, no signature) and derives
        the coefficients for the sample rate; the input gain and the switch are the current
        parameter values, so the first block sees no change. */
    void reset (double sampleRate, float inputGainDb, bool autoGainOn) noexcept;

    /** Whether the gains and followers are all finite. Input large enough overflows the power
        followers, and a NaN there would never leave by itself. */
    bool isFinite() const noexcept;

    float gain = 1.0f;
    float targetGain = 1.0f;
    bool gateOpen = false;
    float gateSmoothed = 0.0f;
    float dryPower = 0.0f, wetPower = 0.0f;
    float dryPeak = 0.0f, wetPeak = 0.0f;
    float peakFactor = 1.0f;
    int fastHold = 0;
    int signatureHold = 0;
    double signature = std::numeric_limits<double>::quiet_NaN();
    float lastInputGain = 0.0f;
    bool lastAutoGainOn = false;

    float fallIncrement = 0.0f, riseIncrement = 0.0f;
    float fastFallIncrement = 0.0f, fastRiseIncrement = 0.0f;
    float powerAttackPole = 0.0f, powerReleasePole = 0.0f;
    float peakAttackPole = 0.0f, peakReleasePole = 0.0f;
    float factorFallIncrement = 0.0f, factorRiseIncrement = 0.0f;
    float gateIncrement = 0.0f;
    float ceilingGain = 0.0f;
    float openLevel = 0.0f, closeLevel = 0.0f;
    float minGain = 0.0f, maxGain = 0.0f;
};
