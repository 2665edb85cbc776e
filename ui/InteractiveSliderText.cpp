/*
 * Converts between slider values and the text shown or typed, steered by the component properties
 * filterParam, integerDisplay and valueSuffix. getTextFromValue formats the readout and the value
 * texts. getValueFromText, which the inline editor's commit uses, strips the suffix, accepts OFF
 * for filters, checks the text with parseTypedNumber, cuts it to hundredths and limits it to the
 * slider's range. For anything it cannot read, it returns the current value.
 */
#include "ui/InteractiveSlider.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
constexpr double highPassOffBelowHz = 10.0;
constexpr double lowPassOffAboveHz = 20000.0;

/** Whole number nearest to x, halves away from zero. */
double roundHalfAway (double x) { return std::round (x); }

/** Cuts x to hundredths toward zero. Typed text such as 0.29 is not exactly representable and
    lands a hair below its value (28.999... hundredths); the tiny nudge keeps it at 0.29 instead of
    dropping a whole hundredth. */
double truncateToHundredths (double x) { return std::trunc (x * 100.0 + std::copysign (1.0e-6, x)) / 100.0; }
} // namespace

juce::String InteractiveSlider::getTextFromValue (double value)
{
    const auto& componentProperties = getProperties();
    const auto filter = componentProperties["filterParam"].toString();

    // The OFF tests use the rounded value. Example: hpf 9.4 rounds to 9 and reads OFF, while 9.6
    // rounds to 10 and shows as a number; lpf 20000.5 rounds to 20001 and reads OFF.
    if (filter == "hpf" && roundHalfAway (value) < highPassOffBelowHz)
        return "OFF";

    if (filter == "lpf" && roundHalfAway (value) > lowPassOffAboveHz)
        return "OFF";

    juce::String number;

    if ((bool) componentProperties["integerDisplay"])
    {
        number = juce::String (juce::roundToInt (value));
    }
    else
    {
        // Two decimals. A tiny negative such as -0.004 formats as "-0.00", which is shown as
        // "0.00".
        number = juce::String (value, 2);

        if (number == "-0.00")
            number = "0.00";
    }

    // The suffix is added after integer and decimal numbers alike, but never after OFF.
    return number + componentProperties["valueSuffix"].toString();
}

double InteractiveSlider::getValueFromText (const juce::String& text)
{
    const auto& componentProperties = getProperties();
    const auto filter = componentProperties["filterParam"].toString();
    const auto suffix = componentProperties["valueSuffix"].toString();

    const auto minimum = getMinimum();
    // Raising the maximum to at least the minimum keeps jlimit's lower-not-above-upper
    // precondition when the range is inverted.
    const auto maximum = juce::jmax (getMaximum(), minimum);
    const auto current = getValue();

    auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return current;

    // The suffix match ignores case: with suffix "Hz", the entry "250hz" becomes "250".
    if (suffix.isNotEmpty() && trimmed.endsWithIgnoreCase (suffix))
        trimmed = trimmed.dropLastCharacters (suffix.length()).trimEnd();

    const auto isHighPass = filter == "hpf";
    const auto isLowPass = filter == "lpf";

    // OFF maps to the end of the range that the readout shows as OFF: the minimum for a high-pass,
    // the maximum for a low-pass.
    if ((isHighPass || isLowPass) && trimmed.equalsIgnoreCase ("off"))
        return isHighPass ? minimum : maximum;

    const auto parsed = parseTypedNumber (trimmed);

    if (!parsed.has_value())
        return current;

    // Truncation comes before rounding. Example: 123.456 becomes 123.45, and a filter then rounds
    // it to 123; -3.456 becomes -3.45.
    const auto number = truncateToHundredths (*parsed);

    // Anything below 10 Hz, such as 9.99, turns the high-pass off at the minimum instead of
    // rounding up to 10.
    if (isHighPass)
        return number < highPassOffBelowHz ? minimum : juce::jlimit (minimum, maximum, roundHalfAway (number));

    if (isLowPass)
        return number > lowPassOffAboveHz ? maximum : juce::jlimit (minimum, maximum, roundHalfAway (number));

    return juce::jlimit (minimum, maximum, number);
}

std::optional<double> InteractiveSlider::parseTypedNumber (const juce::String& text)
{
    auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return std::nullopt;

    int numPoints = 0;
    int numCommas = 0;

    for (int i = 0; i < trimmed.length(); ++i)
    {
        const auto c = trimmed[i];

        if (c >= '0' && c <= '9')
            continue;

        // The counter is raised before it is compared, so the second '.' fails here and falls
        // through to rejection. Example: "1.2.3" gives nullopt.
        if (c == '.' && ++numPoints <= 1)
            continue;

        if (c == ',' && ++numCommas <= 1)
            continue;

        // A sign is accepted only as the first character, so "5-" and "1+2" are rejected.
        if ((c == '+' || c == '-') && i == 0)
            continue;

        return std::nullopt;
    }

    // Mixing the two separators, as in "1.000,5", is rejected rather than guessed at.
    if (numPoints > 0 && numCommas > 0)
        return std::nullopt;

    // strtod reads the decimal point of the process's C locale, which a host may have changed.
    const juce::String decimalPoint (std::localeconv()->decimal_point);
    // The commas are changed to '.' first and all '.' then to the locale's point, so "1,5" and
    // "1.5" both read as 1.5 in any C locale.
    const auto utf8 = trimmed.replace (",", ".").replace (".", decimalPoint).toStdString();

    errno = 0;
    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);

    // Text holding no number, such as "-" or ".", leaves end at the start; a value out of the
    // double range sets ERANGE.
    if (errno == ERANGE || end == utf8.c_str())
        return std::nullopt;

    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r' || *end == '\f' || *end == '\v')
        ++end;

    // Any character left after the number and trailing whitespace rejects the whole text.
    if (*end != 0 || !std::isfinite (value))
        return std::nullopt;

    return value;
}
