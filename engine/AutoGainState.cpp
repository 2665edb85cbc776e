/*
 * Restarts the automatic gain match and derives its per-sample coefficients for a sample rate;
 * reset must run before any processing, since until then every increment, pole and level stays 0.
 * isFinite checks only the running values, which are what a non-finite input can spoil.
 */
#include "engine/AutoGainState.h"
#include "engine/dsp/ControlFunctions.h"
#include "engine/dsp/Decibels.h"
#include "engine/dsp/FiniteSamples.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <iterator>

void AutoGainState::reset (double sampleRate, float inputGainDb, bool autoGainOn) noexcept
{
    gain = 1.0f;
    targetGain = 1.0f;
    gateOpen = false;
    gateSmoothed = 0.0f;
    dryPower = wetPower = 0.0f;
    dryPeak = wetPeak = 0.0f;
    peakFactor = 1.0f;
    fastHold = 0;
    signatureHold = 0;
    // NaN stands for no recorded parameter signature, as at construction.
    signature = std::numeric_limits<double>::quiet_NaN();
    lastInputGain = inputGainDb;
    lastAutoGainOn = autoGainOn;

    fallIncrement = timeConstantIncrement (22.0, sampleRate);
    riseIncrement = timeConstantIncrement (34.0, sampleRate);
    fastFallIncrement = timeConstantIncrement (4.0, sampleRate);
    fastRiseIncrement = timeConstantIncrement (4.0, sampleRate);
    powerAttackPole = timeConstantCoefficient (6.0, sampleRate);
    powerReleasePole = timeConstantCoefficient (100.0, sampleRate);
    peakAttackPole = timeConstantCoefficient (1.5, sampleRate);
    peakReleasePole = timeConstantCoefficient (80.0, sampleRate);
    factorFallIncrement = timeConstantIncrement (12.0, sampleRate);
    factorRiseIncrement = timeConstantIncrement (120.0, sampleRate);
    gateIncrement = timeConstantIncrement (20.0, sampleRate);
    // +3 dB comes to about 1.41, and ±24 dB to about 15.85 and 0.063.
    ceilingGain = decibelsToGain (3.0f);
    // The gate levels lie below the table's -60 dB floor, where decibelsToGain would make both
    // 0.001 and leave the gate without hysteresis; they are converted exactly instead.
    openLevel = juce::Decibels::decibelsToGain (-72.0f);
    // Opening at about 2.5e-4 and closing at about 1.26e-4 keeps the gate 6 dB apart.
    closeLevel = juce::Decibels::decibelsToGain (-78.0f);
    minGain = decibelsToGain (-24.0f);
    maxGain = decibelsToGain (24.0f);
}

bool AutoGainState::isFinite() const noexcept
{
    const float values[] = {gain, targetGain, gateSmoothed, dryPower, wetPower, dryPeak, wetPeak, peakFactor};
    // The count comes from the array itself, so a field added to it needs no other change.
    return !FiniteSamples::containsNonFinite (values, (int) std::size (values));
}
