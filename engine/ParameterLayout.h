#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Builds the plug-in's 20 parameters in their four groups. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

/** Range of a high-pass cut frequency: 0 is OFF, then 10 Hz linear up to the centre and
    logarithmic on to 20000 Hz. The centre is clamped to 10.0001..20000. */
juce::NormalisableRange<float> makeLowCutRange (float centreHz);

/** Range of a low-pass cut frequency: 10 Hz linear up to the centre, logarithmic on to
    20000 Hz, then 20001 as OFF. The centre is clamped to 10.0001..20000. */
juce::NormalisableRange<float> makeHighCutRange (float centreHz);

juce::String lowCutValueToText (float value, int maximumLength);
juce::String highCutValueToText (float value, int maximumLength);
float lowCutTextToValue (const juce::String& text);
float highCutTextToValue (const juce::String& text);

/** The stored values that mean a cut filter is switched off. */
namespace CutFilterOff
{
inline constexpr float lowCutValue = 0.0f;
inline constexpr float highCutValue = 20001.0f;
inline constexpr float offZone = 0.02f;
} // namespace CutFilterOff
