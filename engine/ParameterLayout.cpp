/*
 * Builds the host-facing parameter set: twenty parameters in four groups, added in the same order
 * as ParameterIds::all. The four cut-filter parameters use a custom normalised mapping in which
 * one end of the travel, of width offZone, maps to an off value. The rest of the travel splits in
 * half: the first half is linear from 10 Hz to a centre frequency, and the second is logarithmic
 * from the centre to 20000 Hz. Snapping and text conversion round to whole hertz and show or
 * accept "OFF", so the host text, the slider position and the stored value agree.
 */
#include "engine/ParameterLayout.h"
#include "engine/ParameterIds.h"

#include <cmath>

namespace
{
constexpr float lowestCutHz = 10.0f;
constexpr float highestCutHz = 20000.0f;

// std::round rounds halves away from zero, so 9.5 becomes 10 and counts as an active cutoff rather
// than off.
float roundHalfAway (float x) { return std::round (x); }
float clamp01 (float x) { return juce::jlimit (0.0f, 1.0f, x); }
// The lower bound sits just above 10 Hz so that the linear branch's span, c - 10, stays positive.
float clampCentre (float centreHz) { return juce::jlimit (10.0001f, highestCutHz, centreHz); }

/** The logarithmic upper branch, from the centre (position 0) to 20000 Hz (position 1). */
float logBranchFrequency (float centre, float position)
{
    // This works in double so the power and the log below lose less precision near 20000 Hz.
    // Example: with c = 2000 and position 0.5, the result is 2000 * sqrt(10), about 6325 Hz.
    const auto c = (double) centre;
    return (float) (c * std::pow ((double) highestCutHz / c, (double) position));
}

/** Inverse of logBranchFrequency: 0 at the centre, 1 at 20000 Hz. */
float logBranchPosition (float centre, float frequency)
{
    const auto c = (double) centre;
    return (float) (std::log ((double) frequency / c) / std::log ((double) highestCutHz / c));
}

// Rounds to whole hertz. Anything below 10 Hz becomes the low-cut off value, and anything above
// 20000 Hz is capped.
float lowCutSnap (float f)
{
    const auto v = roundHalfAway (f);
    return v < lowestCutHz ? CutFilterOff::lowCutValue : juce::jmin (v, highestCutHz);
}

// This mirrors lowCutSnap: anything above 20000 Hz becomes the high-cut off value, and anything
// else is held within 10 to 20000 Hz.
float highCutSnap (float f)
{
    const auto v = roundHalfAway (f);
    return v > highestCutHz ? CutFilterOff::highCutValue : juce::jlimit (lowestCutHz, highestCutHz, v);
}
} // namespace

juce::NormalisableRange<float> makeLowCutRange (float centreHz)
{
    const auto c = clampCentre (centreHz);
    const auto z = CutFilterOff::offZone;

    // The three float arguments are start, end and value; these mappings ignore start and end and
    // use only the captured centre and off zone.
    auto from0To1 = [c, z] (float, float, float p)
    {
        p = clamp01 (p);

        if (p <= z)
            return CutFilterOff::lowCutValue;

        // Rescales the travel above the off zone to t in 0..1. Example: with c = 200, t = 0.25
        // gives 10 + 0.5 * 190 = 105 Hz, and t = 0.75 gives log position 0.5, which is 200 * 10 =
        // 2000 Hz.
        const auto t = (p - z) / (1.0f - z);

        if (t <= 0.5f)
            return lowestCutHz + 2.0f * t * (c - lowestCutHz);

        return logBranchFrequency (c, 2.0f * t - 1.0f);
    };

    auto to0To1 = [c, z] (float, float, float f)
    {
        // Rounding here matches the snap, so a value and its snapped value land at the same slider
        // position.
        auto v = roundHalfAway (f);

        if (v < lowestCutHz)
            return 0.0f;

        v = juce::jmin (v, highestCutHz);

        // This inverts the linear branch. For c = 200, 105 Hz gives z + 0.25 * (1 - z), the same
        // point that t = 0.25 produced above.
        if (v <= c)
            return z + (v - lowestCutHz) / juce::jmax (c - lowestCutHz, 0.0001f) * (1.0f - z) / 2.0f;

        // The clamp keeps the position inside the active travel, so it never falls into the off
        // zone.
        return juce::jlimit (z, 1.0f, z + (1.0f - z) * (0.5f + 0.5f * logBranchPosition (c, v)));
    };

    auto snap = [] (float, float, float f) { return lowCutSnap (f); };

    // The range runs from 0 so that the low-cut off value, which lies below 10 Hz, is within its
    // bounds.
    return { 0.0f, highestCutHz, from0To1, to0To1, snap };
}

juce::NormalisableRange<float> makeHighCutRange (float centreHz)
{
    const auto c = clampCentre (centreHz);
    const auto z = CutFilterOff::offZone;

    // This mirrors the low cut with the off zone placed at the top of the travel: positions from 1
    // - z upward give the high-cut off value.
    auto from0To1 = [c, z] (float, float, float p)
    {
        p = clamp01 (p);
        const auto e = 1.0f - z;

        if (p >= e)
            return CutFilterOff::highCutValue;

        // Rescales the active travel to u in 0..1. With c = 2000, u = 0.25 gives 10 + 0.5 * 1990 =
        // 1005 Hz.
        const auto u = p / e;

        if (u <= 0.5f)
            return lowestCutHz + 2.0f * u * (c - lowestCutHz);

        return logBranchFrequency (c, 2.0f * u - 1.0f);
    };

    auto to0To1 = [c, z] (float, float, float f)
    {
        auto v = roundHalfAway (f);

        if (v > highestCutHz)
            return 1.0f;

        v = juce::jlimit (lowestCutHz, highestCutHz, v);

        if (v <= c)
            return (v - lowestCutHz) / juce::jmax (c - lowestCutHz, 0.0001f) * (1.0f - z) / 2.0f;

        // The clamp stops the position at the bottom edge of the off zone, so any real cutoff of
        // 20000 Hz or below stays active.
        return juce::jlimit (0.0f, 1.0f - z, (1.0f - z) * (0.5f + 0.5f * logBranchPosition (c, v)));
    };

    auto snap = [] (float, float, float f) { return highCutSnap (f); };

    // The range runs up to the high-cut off value, so the off value lies inside its bounds.
    return { lowestCutHz, CutFilterOff::highCutValue, from0To1, to0To1, snap };
}

juce::String lowCutValueToText (float value, int)
{
    // The test rounds the same way lowCutSnap does, so "OFF" is shown exactly for values that snap
    // to off.
    if (roundHalfAway (value) < lowestCutHz)
        return "OFF";

    return juce::String (juce::roundToInt (value));
}

juce::String highCutValueToText (float value, int)
{
    if (roundHalfAway (value) > highestCutHz)
        return "OFF";

    return juce::String (juce::roundToInt (value));
}

// The text "off" is matched after trimming and ignoring case. Other text is parsed by
// getFloatValue, which yields 0 for non-numeric input, so that input snaps to off here and to 10
// Hz in the high-cut version.
float lowCutTextToValue (const juce::String& text)
{
    if (text.trim().equalsIgnoreCase ("off"))
        return CutFilterOff::lowCutValue;

    return lowCutSnap (text.getFloatValue());
}

float highCutTextToValue (const juce::String& text)
{
    if (text.trim().equalsIgnoreCase ("off"))
        return CutFilterOff::highCutValue;

    return highCutSnap (text.getFloatValue());
}

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;
using Group = juce::AudioProcessorParameterGroup;

std::unique_ptr<juce::AudioParameterFloat> linearFloat (const char* id, const char* name,
                                                        float minimum, float maximum, float defaultValue)
{
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 0 }, name,
                                                        juce::NormalisableRange<float> (minimum, maximum),
                                                        defaultValue);
}

std::unique_ptr<juce::AudioParameterFloat> cutFloat (const char* id, const char* name,
                                                     juce::NormalisableRange<float> range, float defaultValue,
                                                     const juce::AudioParameterFloatAttributes& attributes)
{
    // The cut-filter parameters carry version hint 1, while every other parameter uses 0.
    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, std::move (range),
                                                        defaultValue, attributes);
}

/** An on/off parameter that reports the state it is in. A host may send any normalised value
    (0.58, 0.06...); juce::AudioParameterBool keeps that raw number and hands it back, while the
    engine, the stored state and the text all see it rounded to off or on. Reporting 0 or 1 keeps
    the host's view equal to what a saved state restores. */
class OnOffParameter final : public juce::AudioParameterBool
{
public:
    using juce::AudioParameterBool::AudioParameterBool;

private:
    // get() reads the rounded on/off state, so the host only ever sees 0 or 1.
    float getValue() const override { return get() ? 1.0f : 0.0f; }
};

std::unique_ptr<juce::AudioParameterBool> boolParameter (const char* id, const char* name, bool defaultValue)
{
    return std::make_unique<OnOffParameter> (juce::ParameterID { id, 0 }, name, defaultValue);
}

std::unique_ptr<juce::AudioParameterChoice> choiceParameter (const char* id, const char* name,
                                                             const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 0 }, name, choices,
                                                         defaultIndex);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    namespace ID = ParameterIds;

    const auto lowCutAttributes = juce::AudioParameterFloatAttributes()
                                      .withStringFromValueFunction (lowCutValueToText)
                                      .withValueFromStringFunction (lowCutTextToValue);
    const auto highCutAttributes = juce::AudioParameterFloatAttributes()
                                       .withStringFromValueFunction (highCutValueToText)
                                       .withValueFromStringFunction (highCutTextToValue);

    Layout layout;

    // The groups and the parameters inside them are added in the same order as ParameterIds::all,
    // and the host numbers parameters in that order.
    layout.add (std::make_unique<Group> ("general", "General", "/",
                                         boolParameter (ID::bypassOn, "Bypass", false),
                                         linearFloat (ID::inputGain, "Input", -24.0f, 24.0f, 0.0f),
                                         linearFloat (ID::outputGain, "Output", -24.0f, 24.0f, 0.0f)));

    layout.add (std::make_unique<Group> (
        "eq", "EQ", "/",
        linearFloat (ID::depthGain, "Depth", -24.0f, 24.0f, 0.0f),
        linearFloat (ID::toneTilt, "Tone", -12.0f, 12.0f, 0.0f),
        cutFloat (ID::lowCutFreq, "Input HPF", makeLowCutRange (200.0f), CutFilterOff::lowCutValue, lowCutAttributes),
        cutFloat (ID::highCutFreq, "Input LPF", makeHighCutRange (2000.0f), CutFilterOff::highCutValue,
                  highCutAttributes),
        cutFloat (ID::outputHpf, "Output HPF", makeLowCutRange (200.0f), CutFilterOff::lowCutValue, lowCutAttributes),
        cutFloat (ID::outputLpf, "Output LPF", makeHighCutRange (2000.0f), CutFilterOff::highCutValue,
                  highCutAttributes)));

    layout.add (std::make_unique<Group> ("saturations", "Saturations", "/",
                                         linearFloat (ID::fetMix, "FET", 0.0f, 100.0f, 0.0f),
                                         linearFloat (ID::tubeMix, "TUBE", 0.0f, 100.0f, 0.0f),
                                         linearFloat (ID::tapeMix, "TAPE", 0.0f, 100.0f, 0.0f),
                                         linearFloat (ID::ureiMix, "QUOR", 0.0f, 100.0f, 0.0f),
                                         linearFloat (ID::sslMix, "PUNCH", 0.0f, 100.0f, 0.0f),
                                         linearFloat (ID::neveMix, "WARMTH", 0.0f, 100.0f, 0.0f)));

    layout.add (std::make_unique<Group> (
        "advanced", "Advanced", "/",
        boolParameter (ID::autoGainOn, "Auto Gain", false),
        boolParameter (ID::clarityOn, "Tone Mode", true),
        choiceParameter (ID::cleanMode, "Quorvel Mode", { "QUOR", "QUORTER", "CLEAN" }, 0),
        choiceParameter (ID::clipMode, "Limiter Mode", { "OFF", "SAFE", "AGGRO" }, 1),
        linearFloat (ID::globalMix, "Global Mix", 0.0f, 100.0f, 100.0f)));

    return layout;
}
