#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** How the change tracking compares a parameter value with its baseline.

    Values are compared by a short text (whole hertz or "OFF" for the cut filters, whole numbers
    for switches, choices and the global mix, two decimals for everything else), so that rounding
    noise never marks a slot as modified. The texts are for comparison only and never shown.

    Everything here except formatParameterValue works without allocating, because the change
    tracker runs on whichever thread changed a parameter, the audio thread included.
*/
namespace ParameterComparison
{
/** The comparison rule a parameter follows. */
enum class Kind
{
    lowCut,      ///< high-pass frequency: "OFF" below 10 Hz, else whole hertz
    highCut,     ///< low-pass frequency: "OFF" above 20000 Hz, else whole hertz
    wholeNumber, ///< switches, choices and the global mix
    twoDecimals  ///< gains and amounts
};

Kind getKind (const juce::String& parameterId);
} // namespace ParameterComparison

/** True for the high-pass frequencies ("lowCutFreq", "outputHpf"). */
bool isLowCutParameter (const juce::String& parameterId);

/** True for the low-pass frequencies ("highCutFreq", "outputLpf"). */
bool isHighCutParameter (const juce::String& parameterId);

/** The comparison text of a real (denormalised) value of the given parameter. */
juce::String formatParameterValue (const juce::String& parameterId, double realValue);

/** Snaps a real value to the number its comparison text shows; not clamped to any range. */
double quantiseValue (const juce::String& parameterId, double realValue);

/** Snaps a normalised value to what its comparison text shows, within the parameter's range.
    An ID the state does not hold gives the value clamped to 0..1. */
float quantiseNormalisedValue (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                               float normalisedValue);

/** True when two normalised values of a parameter give the same comparison text. For an ID the
    state does not hold, the values must lie within 0.000001 of each other. */
bool valuesDisplayEqual (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float a,
                         float b);
