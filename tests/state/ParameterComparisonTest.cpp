/*
 * Checks the text and snapping rules behind parameter comparison. formatParameterValue turns a
 * real value into display text, and quantiseValue snaps a real value to what that text shows.
 * quantiseNormalisedValue does the same for a 0..1 position through the live parameter state, and
 * valuesDisplayEqual compares two positions by their texts. Filters show whole hertz and OFF past
 * their ends, switches and choices show integers, and values such as gains show two decimals, with
 * negative zero printed as 0.00.
 */
#include "StateTestHelpers.h"
#include "state/ParameterComparison.h"

#include <random>

namespace
{
float positionOf (HalQuorvelAudioProcessor& processor, const char* id, float realValue)
{
    return StateTest::parameter (processor, id).convertTo0to1 (realValue);
}
} // namespace

TEST (ComparisonText, FollowsTheRuleOfEachParameterClass)
{
    struct Case
    {
        const char* id;
        double value;
        const char* text;
    };

    // OFF appears once the rounded hertz leaves the filter's range. lowCutFreq 9.4 rounds to 9 and
    // shows OFF, while 9.6 rounds to 10. highCutFreq 20000.6 rounds to 20001 and shows OFF. Gains
    // of -0.004 and -0.0 show 0.00, not -0.00.
    const Case cases[] = {
        { "lowCutFreq", 9.4, "OFF" },       { "lowCutFreq", 9.6, "10" },         { "lowCutFreq", 0.0, "OFF" },
        { "outputHpf", 152.4, "152" },      { "highCutFreq", 20000.4, "20000" }, { "highCutFreq", 20000.6, "OFF" },
        { "outputLpf", 20001.0, "OFF" },    { "outputLpf", 10.0, "10" },         { "globalMix", 99.6, "100" },
        { "clipMode", 2.0, "2" },           { "autoGainOn", 1.0, "1" },          { "cleanMode", 0.4, "0" },
        { "clarityOn", 0.0, "0" },          { "inputGain", -0.004, "0.00" },     { "inputGain", 0.004, "0.00" },
        { "inputGain", -0.0, "0.00" },      { "outputGain", -3.456, "-3.46" },   { "depthGain", 12.0, "12.00" },
        { "toneTilt", 1.234, "1.23" },      { "toneTilt", 1.2349, "1.23" },      { "tapeMix", 40.0, "40.00" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value, 6));
        EXPECT_EQ (formatParameterValue (c.id, c.value), c.text);
    }
}

TEST (ComparisonText, TwoDecimalsMatchJuceStringFormatting)
{
    // The tracker formats into a fixed buffer; it must agree with juce::String (x, 2) everywhere,
    // ties and values just around them included.
    std::vector<double> values { 0.125, -0.125, 1.005, -1.005, 0.005, -0.005, 2.675, 23.995, -23.995, 100.125 };
    // A fixed seed keeps the 5,000 random gains the same on every run, so a failing value can be
    // reproduced.
    std::mt19937 random (12345);
    std::uniform_real_distribution<double> gains (-24.0, 24.0);

    for (int i = 0; i < 5000; ++i)
        values.push_back (gains (random));

    for (const auto x : values)
    {
        auto expected = juce::String (x, 2);

        // juce::String can print negative zero and the tracker's text never does, so only that
        // case is rewritten before comparing.
        if (expected == "-0.00")
            expected = "0.00";

        ASSERT_EQ (formatParameterValue ("inputGain", x), expected) << "value " << x;
    }
}

TEST (Quantisation, SnapsRealValuesToWhatTheirTextShows)
{
    struct Case
    {
        const char* id;
        double value, snapped;
    };

    // Snapped values match the texts. A 9.4 Hz low cut becomes 0.0, its OFF value, and a 20000.6
    // Hz high cut becomes 20001.0, its OFF value. 25000 and 5 Hz clamp to 20000 and 10, and an
    // unknown ID falls back to two decimals, 3.14159 to 3.14.
    const Case cases[] = {
        { "lowCutFreq", 9.4, 0.0 },         { "lowCutFreq", 9.6, 10.0 },        { "lowCutFreq", 152.4, 152.0 },
        { "outputHpf", 25000.0, 20000.0 },  { "highCutFreq", 20000.6, 20001.0 }, { "highCutFreq", 5.0, 10.0 },
        { "outputLpf", 20000.4, 20000.0 },  { "clipMode", 1.6, 2.0 },           { "globalMix", 99.6, 100.0 },
        { "inputGain", 1.234, 1.23 },       { "inputGain", -0.004, 0.0 },       { "inputGain", 99.999, 100.0 },
        { "toneTilt", -7.125, -7.12 },      { "unknownId", 3.14159, 3.14 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.value, 6));
        EXPECT_EQ (quantiseValue (c.id, c.value), c.snapped);
    }
}

TEST (Quantisation, NormalisedValuesSnapInsideTheRange)
{
    HalQuorvelAudioProcessor processor;
    auto& state = processor.parameterState;
    const auto& lowCutRange = StateTest::parameter (processor, "lowCutFreq").getNormalisableRange();

    // A position on the linear branch whose real value is 152.4 Hz.
    const auto position152_4 = 0.02f + (152.4f - 10.0f) / (200.0f - 10.0f) * 0.49f;
    // Guards the hand-written position: if the range's curve changed, the first case would no
    // longer test a 152.4 Hz value.
    ASSERT_NEAR (lowCutRange.convertFrom0to1 (position152_4), 152.4f, 0.01f);

    struct Case
    {
        const char* id;
        float position, expected;
    };

    // Positions snap to the position of the snapped real value: 152.4 Hz goes to that of 152 Hz, a
    // gain of 0.004 goes to 0.5, and 0.01 on the low cut goes to 0.0. Unknown IDs are only clamped
    // to 0..1.
    const Case cases[] = {
        { "lowCutFreq", position152_4, lowCutRange.convertTo0to1 (152.0f) },
        { "lowCutFreq", 0.01f, 0.0f },
        { "highCutFreq", 0.99f, 1.0f },
        { "inputGain", positionOf (processor, "inputGain", 0.004f), 0.5f },
        { "globalMix", positionOf (processor, "globalMix", 99.6f), 1.0f },
        { "clipMode", 0.8f, 1.0f },
        { "unknownId", 1.7f, 1.0f },
        { "unknownId", -0.5f, 0.0f },
        { "unknownId", 0.3f, 0.3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.position, 6));
        EXPECT_FLOAT_EQ (quantiseNormalisedValue (state, c.id, c.position), c.expected);
    }
}

TEST (Quantisation, DisplayEqualityComparesTexts)
{
    HalQuorvelAudioProcessor processor;
    auto& state = processor.parameterState;

    struct Case
    {
        const char* id;
        float a, b;
        bool equal;
    };

    // Gains of -0.004 and 0.004 print the same text and so count as equal. For an unknown ID, a
    // difference of 0.0000005 counts as equal and 0.00001 does not.
    const Case cases[] = {
        { "inputGain", positionOf (processor, "inputGain", -0.004f), positionOf (processor, "inputGain", 0.004f), true },
        { "inputGain", 0.5f, positionOf (processor, "inputGain", 0.01f), false },
        { "lowCutFreq", positionOf (processor, "lowCutFreq", 0.0f), 0.015f, true },
        { "highCutFreq", 1.0f, 0.985f, true },
        { "globalMix", positionOf (processor, "globalMix", 99.6f), 1.0f, true },
        { "unknownId", 0.5f, 0.5000005f, true },
        { "unknownId", 0.5f, 0.50001f, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.a, 6) + " " + juce::String (c.b, 6));
        EXPECT_EQ (valuesDisplayEqual (state, c.id, c.a, c.b), c.equal);
    }
}
