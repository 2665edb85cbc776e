/*
 * Checks the processor's parameter list against a fixed table of IDs, names, groups, version
 * hints, defaults and default texts, and the type and one property of its state tree. It then
 * checks that on/off and choice parameters snap a host's normalised value to a legal step, and
 * tests the cut-frequency ranges and text converters both directly and through the parameter
 * interface. The first test walks the table, getParameters and rawParameterValues with one index,
 * so all three must list the parameters in the same order.
 */
#include "engine/HalQuorvelAudioProcessor.h"
#include "engine/ParameterLayout.h"

#include <gtest/gtest.h>

namespace
{
// One row per parameter, in the order the processor is expected to list them.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    const char* group;
    // In real units, not normalised: 20001 is the OFF value of the low-pass cuts and 0 the OFF
    // value of the high-pass cuts.
    float defaultValue;
    // The text the parameter shows at its default; plain gains and mixes appear with seven
    // decimals.
    const char* defaultText;
    int versionHint;
};

// Exactly 20 rows, matching the count the first test asserts before indexing this array.
const ExpectedParameter expectedParameters[] = {
    { "bypassOn", "Bypass", "General", 0.0f, "Off", 0 },
    { "inputGain", "Input", "General", 0.0f, "0.0000000", 0 },
    { "outputGain", "Output", "General", 0.0f, "0.0000000", 0 },
    { "depthGain", "Depth", "EQ", 0.0f, "0.0000000", 0 },
    { "toneTilt", "Tone", "EQ", 0.0f, "0.0000000", 0 },
    { "lowCutFreq", "Input HPF", "EQ", 0.0f, "OFF", 1 },
    { "highCutFreq", "Input LPF", "EQ", 20001.0f, "OFF", 1 },
    { "outputHpf", "Output HPF", "EQ", 0.0f, "OFF", 1 },
    { "outputLpf", "Output LPF", "EQ", 20001.0f, "OFF", 1 },
    { "fetMix", "FET", "Saturations", 0.0f, "0.0000000", 0 },
    { "tubeMix", "TUBE", "Saturations", 0.0f, "0.0000000", 0 },
    { "tapeMix", "TAPE", "Saturations", 0.0f, "0.0000000", 0 },
    { "ureiMix", "QUOR", "Saturations", 0.0f, "0.0000000", 0 },
    { "sslMix", "PUNCH", "Saturations", 0.0f, "0.0000000", 0 },
    { "neveMix", "WARMTH", "Saturations", 0.0f, "0.0000000", 0 },
    { "autoGainOn", "Auto Gain", "Advanced", 0.0f, "Off", 0 },
    { "clarityOn", "Tone Mode", "Advanced", 1.0f, "On", 0 },
    { "cleanMode", "Quorvel Mode", "Advanced", 0.0f, "QUOR", 0 },
    { "clipMode", "Limiter Mode", "Advanced", 1.0f, "SAFE", 0 },
    { "globalMix", "Global Mix", "Advanced", 100.0f, "100.0000000", 0 },
};

// Searches only the root's direct subgroups; a parameter at the root or in a deeper subgroup gives
// an empty name, which fails the group comparison.
juce::String groupNameOf (const juce::AudioProcessorParameterGroup& root, const juce::AudioProcessorParameter* p)
{
    for (const auto* group : root.getSubgroups (false))
        for (const auto* candidate : group->getParameters (false))
            if (candidate == p)
                return group->getName();

    return {};
}
} // namespace

TEST (ParameterLayout, TwentyParametersInTableOrderWithGroupsDefaultsAndTexts)
{
    HalQuorvelAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Asserted, not expected, because the loop below indexes the 20-row table with the processor's
    // count.
    ASSERT_EQ (parameters.size(), 20);

    const auto& tree = processor.getParameterTree();
    juce::StringArray groupNames;
    for (const auto* group : tree.getSubgroups (false))
        groupNames.add (group->getName());
    // Group order is checked as well as membership, so reordering the groups in the layout fails
    // here.
    EXPECT_EQ (groupNames, juce::StringArray ({ "General", "EQ", "Saturations", "Advanced" }));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);
        SCOPED_TRACE (expected.id);

        EXPECT_EQ (parameter->getParameterID(), expected.id);
        EXPECT_EQ (parameter->getName (64), expected.name);
        EXPECT_EQ (parameter->getVersionHint(), expected.versionHint);
        EXPECT_EQ (groupNameOf (tree, parameter), expected.group);
        // getDefaultValue is normalised, so it is mapped back to real units before comparing with
        // the table.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), expected.defaultValue);
        EXPECT_EQ (parameter->getCurrentValueAsText(), expected.defaultText);
        // The raw atomic values are read by the same index, which holds only while they are stored
        // in parameter order.
        EXPECT_FLOAT_EQ (processor.rawParameterValues[(size_t) i]->load(), expected.defaultValue);
    }

    EXPECT_EQ (processor.parameterState.state.getType().toString(), "QuorvelParamsV2");
    EXPECT_EQ ((int) processor.parameterState.state["filterOffSentinelsVersion"], 1);
}

// A host may send an on/off or choice parameter any normalised value; the parameter then holds
// and reports the step it means, the value a saved state gives back.
TEST (ParameterLayout, SwitchesAndChoicesHoldTheStepAHostValueMeans)
{
    struct Case
    {
        const char* id;
        float sent, held;
    };

    // Two-step switches round at one half, so 0.5 gives 1 and 0.49 gives 0. Three-step choices
    // have legal values 0, 0.5 and 1: for example 0.3 × 2 = 0.6 rounds to step 1, held as 0.5, and
    // 0.24 × 2 = 0.48 rounds to step 0.
    const Case cases[] = {
        { "bypassOn", 0.58f, 1.0f },   { "bypassOn", 0.49f, 0.0f },  { "autoGainOn", 0.762282f, 1.0f },
        { "autoGainOn", 0.06f, 0.0f }, { "clarityOn", 0.5f, 1.0f },  { "clarityOn", 0.3f, 0.0f },
        { "cleanMode", 0.06f, 0.0f },  { "cleanMode", 0.3f, 0.5f },  { "cleanMode", 0.76f, 1.0f },
        { "clipMode", 0.24f, 0.0f },   { "clipMode", 0.58f, 0.5f },  { "clipMode", 0.94f, 1.0f },
    };

    HalQuorvelAudioProcessor processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " sent " + juce::String (c.sent));
        auto* parameter = processor.parameterState.getParameter (c.id);
        ASSERT_NE (parameter, nullptr);

        // Sent through the host path, so the stored value is whatever the parameter makes of it,
        // not the raw number.
        parameter->setValueNotifyingHost (c.sent);

        EXPECT_EQ (parameter->getValue(), c.held);
        // The raw value the engine reads must be the snapped step in real units, not the value the
        // host sent.
        EXPECT_EQ (processor.parameterState.getRawParameterValue (c.id)->load(), parameter->convertFrom0to1 (c.held));
    }
}

namespace
{
// The high-pass filters use the low-cut range and the low-pass filters the high-cut range.
enum class Pair
{
    highPass,
    lowPass
};

juce::NormalisableRange<float> rangeFor (Pair pair)
{
    // The argument is the frequency each range places near the middle: 200 Hz at 0.51 for
    // high-pass and 2000 Hz at 0.49 for low-pass, as the cases below show.
    return pair == Pair::highPass ? makeLowCutRange (200.0f) : makeHighCutRange (2000.0f);
}

float snapped (Pair pair, float value) { return rangeFor (pair).snapToLegalValue (value); }
} // namespace

TEST (CutFrequencyRange, NormalisedPositionsMapToFrequencies)
{
    struct Case
    {
        Pair pair;
        float normalised;
        float expectedHz;
    };

    // The high-pass range keeps 0 to 0.02 as OFF (0 Hz) and starts at 10 Hz just above; the
    // low-pass range starts at 10 Hz and turns to OFF (20001) from 0.98, with 0.97 still giving
    // 19082 Hz.
    const Case cases[] = {
        { Pair::highPass, 0.0f, 0.0f },     { Pair::highPass, 0.01f, 0.0f },
        { Pair::highPass, 0.02f, 0.0f },    { Pair::highPass, 0.0201f, 10.0f },
        { Pair::highPass, 0.51f, 200.0f },  { Pair::highPass, 1.0f, 20000.0f },
        { Pair::lowPass, 0.0f, 10.0f },     { Pair::lowPass, 0.49f, 2000.0f },
        { Pair::lowPass, 0.97f, 19082.0f }, { Pair::lowPass, 0.98f, 20001.0f },
        { Pair::lowPass, 0.99f, 20001.0f }, { Pair::lowPass, 1.0f, 20001.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.normalised) + (c.pair == Pair::highPass ? " high-pass" : " low-pass"));
        const auto range = rangeFor (c.pair);
        EXPECT_FLOAT_EQ (range.snapToLegalValue (range.convertFrom0to1 (c.normalised)), c.expectedHz);
    }
}

TEST (CutFrequencyRange, FrequenciesMapToNormalisedPositions)
{
    struct Case
    {
        Pair pair;
        float hz;
        float expectedNormalised;
    };

    // The reverse mapping sends 9 Hz and 0 Hz to 0, so anything below the 10 Hz minimum lands in
    // the high-pass OFF zone.
    const Case cases[] = {
        { Pair::highPass, 10.0f, 0.02f },   { Pair::highPass, 200.0f, 0.51f }, { Pair::highPass, 20000.0f, 1.0f },
        { Pair::highPass, 9.0f, 0.0f },     { Pair::highPass, 0.0f, 0.0f },    { Pair::lowPass, 10.0f, 0.0f },
        { Pair::lowPass, 2000.0f, 0.49f },  { Pair::lowPass, 20000.0f, 0.98f }, { Pair::lowPass, 20001.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.hz));
        EXPECT_NEAR (rangeFor (c.pair).convertTo0to1 (c.hz), c.expectedNormalised, 1.0e-6f);
    }
}

TEST (CutFrequencyRange, SnapsToWholeHertzAndOffValues)
{
    // Snapping rounds to whole hertz with OFF as a legal value: 9.4 rounds to 9, which lies below
    // 10 and gives OFF, while 9.5 rounds to 10. The low-pass has no OFF at the bottom, so 3
    // becomes 10.
    EXPECT_EQ (snapped (Pair::highPass, 9.4f), 0.0f);
    EXPECT_EQ (snapped (Pair::highPass, 9.5f), 10.0f);
    EXPECT_EQ (snapped (Pair::lowPass, 20000.4f), 20000.0f);
    EXPECT_EQ (snapped (Pair::lowPass, 20000.5f), 20001.0f);
    EXPECT_EQ (snapped (Pair::highPass, 123.5f), 124.0f);
    EXPECT_EQ (snapped (Pair::lowPass, 123.5f), 124.0f);
    EXPECT_EQ (snapped (Pair::lowPass, 3.0f), 10.0f);
    EXPECT_EQ (snapped (Pair::highPass, 30000.0f), 20000.0f);
}

TEST (CutFrequencyText, EntryAndDisplay)
{
    struct Case
    {
        const char* text;
        float highPass;
        float lowPass;
    };

    // "off" is matched with any case and surrounding spaces. Text that is not a number gives the
    // same values as an entry below 10 Hz: OFF for the high-pass and 10 for the low-pass.
    const Case entries[] = {
        { "off", 0.0f, 20001.0f },    { "  OfF ", 0.0f, 20001.0f }, { "OFF", 0.0f, 20001.0f },
        { "5", 0.0f, 10.0f },         { "25000", 20000.0f, 20001.0f }, { "1234.5", 1235.0f, 1235.0f },
        { "banana", 0.0f, 10.0f },    { "", 0.0f, 10.0f },            { "440", 440.0f, 440.0f },
    };

    for (const auto& e : entries)
    {
        SCOPED_TRACE (e.text);
        EXPECT_EQ (lowCutTextToValue (e.text), e.highPass);
        EXPECT_EQ (highCutTextToValue (e.text), e.lowPass);
    }

    // The OFF values show as "OFF" and other values as whole hertz; the integer argument does not
    // change these results.
    EXPECT_EQ (lowCutValueToText (0.0f, 0), "OFF");
    EXPECT_EQ (lowCutValueToText (10.0f, 0), "10");
    EXPECT_EQ (lowCutValueToText (20000.0f, 0), "20000");
    EXPECT_EQ (highCutValueToText (20001.0f, 0), "OFF");
    EXPECT_EQ (highCutValueToText (19999.0f, 0), "19999");
    EXPECT_EQ (highCutValueToText (10.0f, 0), "10");
}

TEST (CutFrequencyText, ParametersUseTheCutTextsThroughTheHostInterface)
{
    HalQuorvelAudioProcessor processor;

    // getValueForText and getText are the host interface, so these lines show the parameters are
    // built with the cut converters above; "1234.5" rounds up to 1235.
    for (const auto* id : { "lowCutFreq", "outputHpf" })
    {
        auto* p = processor.parameterState.getParameter (id);
        EXPECT_EQ (p->getText (p->getValueForText ("off"), 16), "OFF");
        EXPECT_EQ (p->getText (p->getValueForText ("1234.5"), 16), "1235");
    }

    for (const auto* id : { "highCutFreq", "outputLpf" })
    {
        auto* p = processor.parameterState.getParameter (id);
        // 25000 is above the low-pass maximum, so it becomes OFF, and 5 rises to the 10 Hz floor.
        EXPECT_EQ (p->getText (p->getValueForText ("25000"), 16), "OFF");
        EXPECT_EQ (p->getText (p->getValueForText ("5"), 16), "10");
    }
}
