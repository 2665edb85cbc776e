/*
 * Every parameter ID maps to one comparison Kind, and a real value becomes a short text in a fixed
 * stack buffer for that Kind. Equality, the formatted string and the snapped value all come from
 * that text. getKind picks the Kind, makeComparisonText writes the text, and snapByKind gives the
 * number the text stands for. The public functions convert normalised values through the
 * parameter's range before they use these helpers.
 */
#include "state/ParameterComparison.h"
#include "engine/ParameterIds.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
constexpr double lowestCutHz = 10.0;
constexpr double highestCutHz = 20000.0;
// The snapped values for OFF are 0 and 20001. They lie outside 10..20000, so snapping an OFF value
// gives a number whose text is again "OFF".
constexpr double lowCutOffValue = 0.0;
constexpr double highCutOffValue = 20001.0;
constexpr double unknownParameterTolerance = 0.000001;

/** A comparison text in a fixed buffer, so that two values can be compared without allocating. */
struct ComparisonText
{
    char chars[48] {};
    size_t length = 0;

    bool operator== (const ComparisonText& other) const
    {
        // Only the first length bytes are compared, so bytes left from an earlier, longer text
        // never matter.
        return length == other.length && std::memcmp (chars, other.chars, length) == 0;
    }

    void assign (const char* text)
    {
        // The text is not terminated: length alone bounds it, and that is how operator== and parse
        // read it.
        length = std::strlen (text);
        std::memcpy (chars, text, length);
    }

    void assignWholeNumber (int value)
    {
        const auto result = std::to_chars (chars, chars + sizeof (chars), value);
        // An int needs at most 11 characters, so to_chars cannot run out of the 48 and its error
        // is not checked.
        length = (size_t) (result.ptr - chars);
    }

    /** Fixed notation with two decimals in the classic locale, which is what juce::String (x, 2)
        writes; "-0.00" becomes "0.00" so that a tiny negative value equals zero. */
    void assignTwoDecimals (double value)
    {
        const auto result = std::to_chars (chars, chars + sizeof (chars), value, std::chars_format::fixed, 2);

        // The fixed text of a value with more than about 45 integer digits does not fit the
        // buffer. Every such value gets the same text "?".
        if (result.ec != std::errc())
        {
            assign ("?");
            return;
        }

        length = (size_t) (result.ptr - chars);

        // For example, -0.004 is written as "-0.00". It is changed to "0.00" so that it matches
        // the text of 0.0.
        if (length == 5 && std::memcmp (chars, "-0.00", 5) == 0)
            assign ("0.00");
    }

    double parse() const
    {
        double value = 0.0;
        // If from_chars fails, value keeps its 0.0.
        std::from_chars (chars, chars + length, value);
        return value;
    }
};

// std::round rounds halves away from zero: 9.5 gives 10 and -2.5 gives -3.
double roundHalfAwayFromZero (double x) { return std::round (x); }

ComparisonText makeComparisonText (ParameterComparison::Kind kind, double x)
{
    using Kind = ParameterComparison::Kind;
    ComparisonText text;

    switch (kind)
    {
        case Kind::lowCut:
            // 9.4 rounds to 9, which is below 10, so it gives "OFF". 9.6 rounds to 10 and gives
            // "10".
            if (roundHalfAwayFromZero (x) < lowestCutHz)
                text.assign ("OFF");
            else
                text.assignWholeNumber (juce::roundToInt (x));
            break;

        case Kind::highCut:
            // 20000.4 gives "20000". 20000.6 rounds to 20001 and gives "OFF".
            if (roundHalfAwayFromZero (x) > highestCutHz)
                text.assign ("OFF");
            else
                text.assignWholeNumber (juce::roundToInt (x));
            break;

        case Kind::wholeNumber:
            text.assignWholeNumber (juce::roundToInt (x));
            break;

        case Kind::twoDecimals:
            text.assignTwoDecimals (x);
            break;
    }

    return text;
}

double snapByKind (ParameterComparison::Kind kind, double x)
{
    using Kind = ParameterComparison::Kind;
    const auto r = roundHalfAwayFromZero (x);

    switch (kind)
    {
        case Kind::lowCut:
            // 9.4 snaps to 0 (OFF) and 12.7 snaps to 13. Anything above 20000 is held at 20000,
            // because for a high-pass only the low end means OFF.
            return r < lowestCutHz ? lowCutOffValue : juce::jmin (r, highestCutHz);

        case Kind::highCut:
            if (r > highestCutHz)
                return highCutOffValue;

            // 20000.6 snaps to 20001 (OFF), and 3.2 is raised to 10.
            return r < lowestCutHz ? lowestCutHz : r;

        case Kind::wholeNumber:
            // This uses the same roundToInt as the text, so the snapped number always shows the
            // same text as x.
            return (double) juce::roundToInt (x);

        case Kind::twoDecimals:
        {
            // Beyond this size the text carries more digits than a double holds: nothing to snap.
            if (! std::isfinite (x) || std::abs (x) >= 1.0e15)
                return x;

            // The value is snapped by reading back its own text: 1.236 gives "1.24", which parses
            // to 1.24.
            return makeComparisonText (kind, x).parse();
        }
    }

    return x;
}
} // namespace

namespace ParameterComparison
{
Kind getKind (const juce::String& parameterId)
{
    if (isLowCutParameter (parameterId))
        return Kind::lowCut;

    if (isHighCutParameter (parameterId))
        return Kind::highCut;

    for (const auto* id : { ParameterIds::clipMode, ParameterIds::autoGainOn, ParameterIds::cleanMode,
                            ParameterIds::clarityOn, ParameterIds::globalMix })
        if (parameterId == id)
            return Kind::wholeNumber;

    // Any other ID, including one the state does not hold, is compared to two decimals.
    return Kind::twoDecimals;
}
} // namespace ParameterComparison

bool isLowCutParameter (const juce::String& parameterId)
{
    return parameterId == ParameterIds::lowCutFreq || parameterId == ParameterIds::outputHpf;
}

bool isHighCutParameter (const juce::String& parameterId)
{
    return parameterId == ParameterIds::highCutFreq || parameterId == ParameterIds::outputLpf;
}

juce::String formatParameterValue (const juce::String& parameterId, double realValue)
{
    const auto text = makeComparisonText (ParameterComparison::getKind (parameterId), realValue);
    return juce::String (text.chars, text.length);
}

double quantiseValue (const juce::String& parameterId, double realValue)
{
    return snapByKind (ParameterComparison::getKind (parameterId), realValue);
}

float quantiseNormalisedValue (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                               float normalisedValue)
{
    // The value is clamped first, so a value outside 0..1 still converts to a point inside the
    // range.
    const auto p = juce::jlimit (0.0f, 1.0f, normalisedValue);
    auto* parameter = state.getParameter (parameterId);

    if (parameter == nullptr)
        return p;

    const auto& range = parameter->getNormalisableRange();
    const auto x = (double) range.convertFrom0to1 (p);
    // quantiseValue is not clamped. An OFF value of 0 or 20001 would be moved to the range's end
    // if the range does not reach it.
    const auto snapped = juce::jlimit ((double) range.start, (double) range.end, quantiseValue (parameterId, x));

    // The final clamp keeps the result within 0..1, whatever the range's conversion gives back.
    return juce::jlimit (0.0f, 1.0f, range.convertTo0to1 ((float) snapped));
}

bool valuesDisplayEqual (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, float a,
                         float b)
{
    auto* parameter = state.getParameter (parameterId);

    if (parameter == nullptr)
        return std::abs ((double) a - (double) b) <= unknownParameterTolerance;

    const auto& range = parameter->getNormalisableRange();
    const auto kind = ParameterComparison::getKind (parameterId);

    // For example, twoDecimals values of 0.501 and 0.504 both give "0.50" and count as equal.
    return makeComparisonText (kind, (double) range.convertFrom0to1 (a))
           == makeComparisonText (kind, (double) range.convertFrom0to1 (b));
}
