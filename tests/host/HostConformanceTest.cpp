#include "HostedPlugin.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>

// What host-conformance tools (Steinberg's VST3 validator, pluginval) check, seen through JUCE's
// VST3 hosting. (JUCE's host lists no programs for a plug-in with a single one, so the name of that
// program is checked on the processor and by the validator run.)

TEST (HostedPluginConformance, TheHostSeesTwentyParametersWithBypassOnAsItsBypass)
{
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);

    const auto& parameters = instance->getParameters();
    ASSERT_EQ (parameters.size(), (int) ParameterIds::all.size());

    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass, parameters[0]);
    EXPECT_EQ (bypass, HostedPlugin::findParameter (*instance, ParameterIds::bypassOn));
    EXPECT_TRUE (bypass->isDiscrete());
    EXPECT_EQ (bypass->getNumSteps(), 2);
    EXPECT_TRUE (bypass->isAutomatable());

    int namedBypass = 0;

    for (auto* p : parameters)
        namedBypass += p->getName (64) == "Bypass" ? 1 : 0;

    EXPECT_EQ (namedBypass, 1);

    // The host's bypass switch is the plug-in's own: turning it on shows as "bypassOn" on, and the
    // plug-in stores it in its state.
    bypass->beginChangeGesture();
    bypass->setValueNotifyingHost (1.0f);
    bypass->endChangeGesture();
    EXPECT_EQ (bypass->getCurrentValueAsText(), "On");

    juce::MemoryBlock saved;
    instance->getStateInformation (saved);

    auto restored = HostedPlugin::create();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_NE (restored->getBypassParameter(), nullptr);
    EXPECT_EQ (restored->getBypassParameter()->getCurrentValueAsText(), "On");
}

// A host may send a switch or a choice any normalised value. What it reads back afterwards must be
// what a state saved at that moment restores, as pluginval's state-restoration test expects: the
// host saves, reads each value, sets another, restores and reads again.
TEST (HostedPluginConformance, SwitchesAndChoicesReadBackWhatTheirRestoredStateHolds)
{
    const char* const ids[] = { ParameterIds::autoGainOn, ParameterIds::clarityOn, ParameterIds::cleanMode,
                                ParameterIds::clipMode, ParameterIds::bypassOn };

    struct Sent
    {
        float before, between;
    };

    const Sent sentValues[] = { { 0.762282f, 0.3f }, { 0.58f, 0.06f }, { 0.06f, 0.94f }, { 0.49f, 0.51f } };

    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);
    instance->prepareToPlay (48000.0, 512);

    for (const auto* id : ids)
    {
        auto* parameter = HostedPlugin::findParameter (*instance, id);
        ASSERT_NE (parameter, nullptr);

        for (const auto& sent : sentValues)
        {
            SCOPED_TRACE (juce::String (id) + " sent " + juce::String (sent.before) + " then "
                          + juce::String (sent.between));

            parameter->setValue (sent.before);

            juce::MemoryBlock saved;
            instance->getStateInformation (saved);
            instance->setStateInformation (saved.getData(), (int) saved.getSize());
            const auto original = parameter->getValue();
            const auto originalText = parameter->getCurrentValueAsText();
            EXPECT_NEAR (original * 2.0f, std::round (original * 2.0f), 1.0e-6f) << "a legal step, not the raw value";

            parameter->setValue (sent.between);
            instance->setStateInformation (saved.getData(), (int) saved.getSize());

            EXPECT_NEAR (parameter->getValue(), original, 1.0e-6f);
            EXPECT_EQ (parameter->getCurrentValueAsText(), originalText);
        }
    }

    instance->releaseResources();
}
