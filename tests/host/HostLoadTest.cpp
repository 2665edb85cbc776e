/*
 * Checks what a host sees when it loads the built plug-in through HostedPlugin: its identity, its
 * twenty parameters with their defaults, texts and groups, the bus layouts it takes, latency, tail
 * and MIDI, processing, and a state round trip. The two tables are read in parallel by the index
 * the host gives each parameter. Each test makes its own instance, and the buses tests set a
 * layout before preparing.
 */
#include "HostedPlugin.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
// One row of the expected table: the name the host shows, the default as a normalised 0..1 value,
// and the text the parameter prints for that default.
struct ExpectedParameter
{
    const char* name;
    float defaultValue;
    const char* defaultText;
};

// Table order is the order the host numbers the parameters in.
const ExpectedParameter expectedParameters[] = {
    { "Bypass", 0.0f, "Off" },        { "Input", 0.5f, "0.0000000" },           { "Output", 0.5f, "0.0000000" },
    { "Depth", 0.5f, "0.0000000" },         { "Tone", 0.5f, "0.0000000" },            { "Input HPF", 0.0f, "OFF" },
    { "Input LPF", 1.0f, "OFF" },     { "Output HPF", 0.0f, "OFF" },      { "Output LPF", 1.0f, "OFF" },
    { "FET", 0.0f, "0.0000000" },           { "TUBE", 0.0f, "0.0000000" },            { "TAPE", 0.0f, "0.0000000" },
    { "QUOR", 0.0f, "0.0000000" },          { "PUNCH", 0.0f, "0.0000000" },           { "WARMTH", 0.0f, "0.0000000" },
    { "Auto Gain", 0.0f, "Off" },     { "Tone Mode", 1.0f, "On" },        { "Quorvel Mode", 0.0f, "QUOR" },
    { "Limiter Mode", 0.5f, "SAFE" }, { "Global Mix", 1.0f, "100.0000000" },
};

// Runs index for index beside expectedParameters: three General, six EQ, six Saturations and five
// Advanced, twenty names, the count the table test asserts.
const char* const expectedGroups[] = { "General", "General", "General", "EQ",          "EQ",
                                       "EQ",      "EQ",      "EQ",      "EQ",          "Saturations",
                                       "Saturations", "Saturations", "Saturations", "Saturations", "Saturations",
                                       "Advanced", "Advanced", "Advanced", "Advanced", "Advanced" };

// Depth-first search that returns the name of the group holding p as a direct child, however
// deeply that group sits; an empty string means p is not in this branch, so the search goes on
// with the next node.
juce::String groupOf (const juce::AudioProcessorParameterGroup& group, const juce::AudioProcessorParameter* p)
{
    for (const auto* node : group)
    {
        // A node holds either a parameter or a subgroup, so this matches only leaves, and
        // subgroups fall through to the recursion below.
        if (node->getParameter() == p)
            return group.getName();

        if (const auto* sub = node->getGroup())
            if (const auto found = groupOf (*sub, p); found.isNotEmpty())
                return found;
    }

    return {};
}

// Exactly one input bus and one output bus, the shape every layout in these tests has.
juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& in, const juce::AudioChannelSet& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}
} // namespace

TEST (HostedPlugin, IdentifiesItselfAsTheHalvrenEffect)
{
    const auto description = HostedPlugin::describe();

    EXPECT_EQ (description.name, "Quorvel");
    EXPECT_EQ (description.manufacturerName, "Halvren");
    EXPECT_EQ (description.version, "1.2.5");
    EXPECT_FALSE (description.isInstrument);
    // The category is checked with contains, so the test passes whatever else the string holds, as
    // long as both words appear.
    EXPECT_TRUE (description.category.contains ("Distortion"));
    EXPECT_TRUE (description.category.contains ("Dynamics"));
}

TEST (HostedPlugin, PublishesTwentyParametersInTableOrder)
{
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);

    const auto& parameters = instance->getParameters();
    // ASSERT rather than EXPECT, so the loop below never indexes past a shorter list.
    ASSERT_EQ (parameters.size(), 20);

    for (int i = 0; i < 20; ++i)
    {
        const auto& expected = expectedParameters[i];
        auto* p = parameters[i];
        SCOPED_TRACE (expected.name);

        EXPECT_EQ (p->getName (64), expected.name);
        EXPECT_NEAR (p->getDefaultValue(), expected.defaultValue, 1.0e-6f);
        // The text comes from formatting the default itself, so it also pins the formatting: seven
        // decimals for gains, and OFF for a filter at either end of its range, as the HPF defaults
        // at 0 and the LPF at 1 both show.
        EXPECT_EQ (p->getText (p->getDefaultValue(), 64), expected.defaultText);
        EXPECT_EQ (groupOf (instance->getParameterTree(), p), expectedGroups[i]);
    }
}

TEST (HostedPlugin, AcceptsMatchingMonoAndStereoOnly)
{
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);

    using Set = juce::AudioChannelSet;
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layoutOf (Set::mono(), Set::mono())));
    EXPECT_TRUE (instance->checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layoutOf (Set::mono(), Set::stereo())));
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::mono())));
    // LCR has three channels, so matching input and output is not enough: only one- and
    // two-channel sets pass.
    EXPECT_FALSE (instance->checkBusesLayoutSupported (layoutOf (Set::createLCR(), Set::createLCR())));
}

TEST (HostedPlugin, HasNoLatencyNoTailAndNoMidi)
{
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);

    // Latency is read after prepareToPlay, since that is where a processor would report it.
    instance->prepareToPlay (48000.0, 512);
    EXPECT_EQ (instance->getLatencySamples(), 0);
    EXPECT_EQ (instance->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    instance->releaseResources();
}

// A VST3 host never sends more than the maxSamplesPerBlock it set up (JUCE's client copies each
// block into scratch space of that size), so the host side runs blocks of every length up to the
// maximum; splitting longer blocks is covered by the in-process processor tests.
TEST (HostedPlugin, ProcessesMonoAndStereoBlocksOfVaryingLength)
{
    for (const auto& set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        SCOPED_TRACE (set.getDescription());
        // The instance is created with the same 256-sample maximum that prepareToPlay gets, so no
        // block below exceeds it.
        auto instance = HostedPlugin::create (48000.0, 256);
        ASSERT_NE (instance, nullptr);
        // The layout is set before prepareToPlay so that preparation sees the channel count.
        ASSERT_TRUE (instance->setBusesLayout (layoutOf (set, set)));

        instance->prepareToPlay (48000.0, 256);
        const auto numChannels = set.size();
        juce::MidiBuffer midi;
        int position = 0;

        // The lengths are: the maximum, one sample, an odd size, one short of the maximum, the
        // maximum again, an empty block and half. The position advances by each length, so the
        // sine runs on across blocks and the empty block adds nothing.
        for (const auto length : { 256, 1, 37, 255, 256, 0, 128 })
        {
            juce::AudioBuffer<float> buffer (numChannels, length);

            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (ch, i, 0.5f * std::sin ((float) (position + i) * 0.05f));

            instance->processBlock (buffer, midi);
            position += length;

            // ASSERT stops at the first non-finite sample instead of reporting every sample after
            // it.
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < length; ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (ch, i))) << "channel " << ch << " sample " << i;
        }

        instance->releaseResources();
    }
}

TEST (HostedPlugin, StateRoundTripsThroughTheVst3Interface)
{
    juce::MemoryBlock saved;

    {
        // The scope destroys the first instance before the restore, so the values can only reach
        // the second instance through the saved bytes.
        auto instance = HostedPlugin::create();
        ASSERT_NE (instance, nullptr);
        HostedPlugin::setFromText (*instance, ParameterIds::inputGain, "6.5000000");
        HostedPlugin::setFromText (*instance, ParameterIds::lowCutFreq, "120");
        // The lowercase "off" is read back as "OFF" below, so the test holds only if text input
        // ignores case and the printed text is upper case.
        HostedPlugin::setFromText (*instance, ParameterIds::outputLpf, "off");
        HostedPlugin::setFromText (*instance, ParameterIds::clipMode, "AGGRO");
        instance->getStateInformation (saved);
    }

    ASSERT_GT (saved.getSize(), 0u);

    auto restored = HostedPlugin::create();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());

    auto textOf = [&] (const char* id)
    {
        auto* p = HostedPlugin::findParameter (*restored, id);
        return p != nullptr ? p->getCurrentValueAsText() : juce::String ("missing");
    };

    EXPECT_EQ (textOf (ParameterIds::inputGain), "6.5000000");
    EXPECT_EQ (textOf (ParameterIds::lowCutFreq), "120");
    EXPECT_EQ (textOf (ParameterIds::outputLpf), "OFF");
    EXPECT_EQ (textOf (ParameterIds::clipMode), "AGGRO");
    // Output gain was never set, so its default text shows that the restore left untouched
    // parameters alone.
    EXPECT_EQ (textOf (ParameterIds::outputGain), "0.0000000");
}
