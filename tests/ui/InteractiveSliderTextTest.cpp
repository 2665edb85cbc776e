/*
 * Checks how InteractiveSlider turns a value into display text and typed text back into a value,
 * as steered by the properties a knob carries. Each case builds a fresh slider through setUp,
 * which sets the range and starting value and then adds filterParam, valueSuffix and
 * integerDisplay only when the setup asks for them, so plainKnob exercises a slider with none of
 * them. The last test calls the static parseTypedNumber directly, with no slider involved.
 */
#include "ui/InteractiveSlider.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// One knob configuration; an empty filterParam or valueSuffix string means that property is left
// unset.
struct KnobSetup
{
    double minimum, maximum, value;
    const char* filterParam;
    const char* valueSuffix;
    bool integerDisplay;
};

void setUp (InteractiveSlider& knob, const KnobSetup& setup)
{
    knob.setRange (setup.minimum, setup.maximum);
    // The starting value matters: typed text that cannot be used gives this value back, so
    // highPassKnob with "nonsense" yields 120 and percentKnob with "75 PCT" yields 30.
    knob.setValue (setup.value, juce::dontSendNotification);

    // Dereferencing tests for an empty string, so both strings must be non-null.
    if (*setup.filterParam != 0)
        knob.getProperties().set ("filterParam", setup.filterParam);

    if (*setup.valueSuffix != 0)
        knob.getProperties().set ("valueSuffix", setup.valueSuffix);

    if (setup.integerDisplay)
        knob.getProperties().set ("integerDisplay", true);
}

const KnobSetup plainKnob{-24.0, 24.0, 0.0, "", "", false};
const KnobSetup percentKnob{0.0, 100.0, 30.0, "", "%", false};
const KnobSetup highPassKnob{0.0, 20000.0, 120.0, "hpf", "", true};
// Per the cases, values from 20000.5 up show OFF, while 20000.4 still shows 20000.
const KnobSetup lowPassKnob{10.0, 20001.0, 8000.0, "lpf", "", true};
} // namespace

TEST (InteractiveSliderText, ValueToText)
{
    struct Case
    {
        KnobSetup knob;
        double value;
        const char* expected;
    };

    // Negative values that round to zero show "0.00", not "-0.00". With integerDisplay, halves go
    // to the even neighbour in the percent cases (10.5 gives 10, 11.5 gives 12), and 9.5 shows 10.
    // A high-pass reading below 9.5 shows OFF with no suffix, even when valueSuffix is "Hz".
    // filterParam is matched case-sensitively: "HPF" formats as a plain number.
    const Case cases[] = {
        {plainKnob, 1.234, "1.23"},
        {plainKnob, -0.001, "0.00"},
        {plainKnob, -3.5, "-3.50"},
        {percentKnob, -0.001, "0.00%"},
        {percentKnob, 50.0, "50.00%"},
        {{0.0, 100.0, 0.0, "", "%", true}, 10.5, "10%"},
        {{0.0, 100.0, 0.0, "", "", true}, 11.5, "12"},
        {highPassKnob, 0.0, "OFF"},
        {highPassKnob, 9.4, "OFF"},
        {highPassKnob, 9.6, "10"},
        {highPassKnob, 9.5, "10"},
        {highPassKnob, 250.0, "250"},
        {{0.0, 20000.0, 0.0, "hpf", "Hz", true}, 0.0, "OFF"},
        {lowPassKnob, 20001.0, "OFF"},
        {lowPassKnob, 20000.5, "OFF"},
        {lowPassKnob, 20000.4, "20000"},
        {{0.0, 1.0, 0.0, "HPF", "", false}, 0.0, "0.00"},
    };

    for (const auto& c : cases)
    {
        InteractiveSlider knob;
        setUp (knob, c.knob);
        // Streaming the value names the failing case.
        EXPECT_EQ (knob.getTextFromValue (c.value), c.expected) << c.value;
    }
}

TEST (InteractiveSliderText, TextToValue)
{
    struct Case
    {
        KnobSetup knob;
        const char* typed;
        double expected;
    };

    // Typed plain numbers keep two decimals by cutting, so 12.349 gives 12.34, while 0.29, 1.13
    // and -0.29 must come back exactly. Results are clamped to the range (100 gives 24). "off" in
    // any case or padding selects the filter's OFF end, 20001 for low-pass and 0 for high-pass.
    // Anything above 20000 also snaps to 20001, and a high-pass value below 10 snaps to 0.
    // integerDisplay rounds, so 1234.5 gives 1235.
    const Case cases[] = {
        {plainKnob, "12.349", 12.34},    {plainKnob, "-3,7", -3.7},         {plainKnob, "  5 ", 5.0},
        {plainKnob, "0.29", 0.29},       {plainKnob, "1.13", 1.13},         {plainKnob, "-0.29", -0.29},
        {plainKnob, "100", 24.0},        {plainKnob, "-100", -24.0},        {plainKnob, "", 0.0},
        {plainKnob, "off", 0.0},         {plainKnob, "12dB", 0.0},          {percentKnob, "50%", 50.0},
        {percentKnob, "50 %", 50.0},     {percentKnob, "75 PCT", 30.0},     {percentKnob, "%", 30.0},
        {lowPassKnob, "off", 20001.0},   {lowPassKnob, " OFF ", 20001.0},   {lowPassKnob, "Off", 20001.0},
        {lowPassKnob, "5", 10.0},        {lowPassKnob, "20000.5", 20001.0}, {lowPassKnob, "20000.01", 20001.0},
        {lowPassKnob, "20000", 20000.0}, {lowPassKnob, "1234.5", 1235.0},   {highPassKnob, "oFf", 0.0},
        {highPassKnob, "9.5", 0.0},      {highPassKnob, "10", 10.0},        {highPassKnob, "25000", 20000.0},
        {highPassKnob, "99.999", 100.0}, {highPassKnob, "nonsense", 120.0},
    };

    for (const auto& c : cases)
    {
        InteractiveSlider knob;
        setUp (knob, c.knob);
        EXPECT_DOUBLE_EQ (knob.getValueFromText (c.typed), c.expected) << "typed '" << c.typed << "'";
    }
}

TEST (InteractiveSliderText, ParseTypedNumber)
{
    struct Case
    {
        const char* text;
        std::optional<double> expected;
    };

    // A comma works as the decimal point, and a leading sign, a bare leading or trailing point and
    // outer spaces are accepted. Exponents, hex, inf, repeated or mixed separators, trailing text
    // and inner spaces all give no value.
    const Case cases[] = {
        {"1,5", 1.5},
        {"-.5", -0.5},
        {"3.", 3.0},
        {"+7", 7.0},
        {" 42 ", 42.0},
        {"0", 0.0},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1.5,0", std::nullopt},
        {"12dB", std::nullopt},
        {"1e3", std::nullopt},
        {"--1", std::nullopt},
        {"1-", std::nullopt},
        {"inf", std::nullopt},
        {"0x10", std::nullopt},
        {"1 2", std::nullopt},
        {".", std::nullopt},
        {",", std::nullopt},
    };

    for (const auto& c : cases)
        EXPECT_EQ (InteractiveSlider::parseTypedNumber (c.text), c.expected) << "text '" << c.text << "'";

    // Far too many digits to be a double: a range error, so no value.
    EXPECT_EQ (InteractiveSlider::parseTypedNumber (juce::String::repeatedString ("9", 400)), std::nullopt);
}
