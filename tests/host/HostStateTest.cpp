/*
 * Drives the built plug-in through JUCE's VST3 hosting and inspects the state it hands the host,
 * which has two layers. The outer layer is binary XML whose IComponent child carries the plug-in's
 * own document as Base64. That document marks the active slot with isStateA and holds PRESET_META
 * and the slot blocks STATE_A and STATE_B, each a Base64 binary XML parameter tree. The helpers
 * unwrap and rewrap these layers, so a test can edit the document and restore it the way a host
 * restores a project. The tests switch slots this way, check the metadata and the bypass, and
 * check that foreign blobs change nothing.
 */
#include "HostedPlugin.h"
#include "engine/ParameterIds.h"

#include <gtest/gtest.h>

namespace
{
/** The plug-in's own state document inside the state a VST3 host keeps for it. */
std::unique_ptr<juce::XmlElement> quorvelStateOf (const juce::MemoryBlock& hostState)
{
    // Null when the bytes are not binary XML or lack an IComponent child.
    const auto wrapper = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());

    if (wrapper == nullptr || wrapper->getChildByName ("IComponent") == nullptr)
        return {};

    juce::MemoryBlock componentState;
    componentState.fromBase64Encoding (wrapper->getChildByName ("IComponent")->getAllSubText());
    // The decoded bytes must be binary XML again; otherwise the result is null.
    return juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize());
}

/** Wraps component data the way JUCE's VST3 host stores it. */
juce::MemoryBlock hostStateForComponentData (const juce::MemoryBlock& componentData)
{
    // Mirrors quorvelStateOf, so component bytes of any kind, including ones that are not XML, can
    // be fed in as a host would.
    juce::XmlElement wrapper ("VST3PluginState");
    wrapper.createNewChildElement ("IComponent")->addTextElement (componentData.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (wrapper, hostState);
    return hostState;
}

// Turns the document into binary XML first, then wraps it as a host would.
juce::MemoryBlock hostStateFor (const juce::XmlElement& quorvelState)
{
    juce::MemoryBlock componentData;
    juce::AudioProcessor::copyXmlToBinary (quorvelState, componentData);
    return hostStateForComponentData (componentData);
}

void load (juce::AudioPluginInstance& instance, const juce::MemoryBlock& hostState)
{
    instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

juce::String textOf (juce::AudioPluginInstance& instance, const char* id)
{
    auto* p = HostedPlugin::findParameter (instance, id);
    // "missing" is never a real parameter text, so an absent parameter fails the comparison with a
    // readable message.
    return p != nullptr ? p->getCurrentValueAsText() : juce::String ("missing");
}

/** The value of a parameter inside a slot's block of the state document. */
double slotValue (const juce::XmlElement& state, const char* slotTag, const char* id)
{
    // When the slot tag is absent the block stays empty and parses to nothing, so the result is
    // NaN.
    juce::MemoryBlock block;

    if (const auto* slot = state.getChildByName (slotTag))
        block.fromBase64Encoding (slot->getAllSubText());

    // A linear scan of the tree's direct children by their id attribute; the first match wins.
    if (const auto tree = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()))
        for (const auto* param : tree->getChildIterator())
            if (param->getStringAttribute ("id") == id)
                return param->getDoubleAttribute ("value");

    // NaN marks an absent entry, which callers test with isnan, since EXPECT_NEAR against NaN
    // always fails.
    return std::numeric_limits<double>::quiet_NaN();
}

void setBypass (juce::AudioPluginInstance& instance, bool on)
{
    auto* bypass = HostedPlugin::findParameter (instance, ParameterIds::bypassOn);
    // An ASSERT inside a void helper leaves only the helper; the calling test carries on.
    ASSERT_NE (bypass, nullptr);
    // The begin and end gesture calls wrap the change the way host automation does.
    bypass->beginChangeGesture();
    bypass->setValueNotifyingHost (on ? 1.0f : 0.0f);
    bypass->endChangeGesture();
}
} // namespace

// The VST3 interfaces have no A/B switch, so the host selects slot B the way a project does: by
// restoring the plug-in's own state with B marked active.
TEST (HostedPluginState, BothSlotsTravelThroughTheVst3Interface)
{
    juce::MemoryBlock saved;

    {
        auto instance = HostedPlugin::create();
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (48000.0, 512);

        HostedPlugin::setFromText (*instance, ParameterIds::inputGain, "6.5000000");
        HostedPlugin::setFromText (*instance, ParameterIds::lowCutFreq, "120");
        HostedPlugin::setFromText (*instance, ParameterIds::clipMode, "AGGRO");

        juce::MemoryBlock first;
        instance->getStateInformation (first);
        auto state = quorvelStateOf (first);
        ASSERT_NE (state, nullptr);
        EXPECT_EQ (state->getStringAttribute ("isStateA"), "1");
        // 4099 is 4096 + 2 + 1, so three bits are set, one for each parameter edited in slot A.
        EXPECT_EQ (state->getChildByName ("PRESET_META")->getStringAttribute ("dirtyMaskA"), "4099");

        // Turning shortcuts off and naming both slot paths lets the test see later that root
        // attributes and metadata survive a save and reload.
        state->setAttribute ("isStateA", 0);
        state->setAttribute ("uiShortcutsEnabled", 0);
        state->getChildByName ("PRESET_META")->setAttribute ("slotAPath", "User/Alpha");
        state->getChildByName ("PRESET_META")->setAttribute ("slotBPath", "User/Beta");
        load (*instance, hostStateFor (*state));

        // B was never edited, so after the switch input gain reads its default.
        EXPECT_EQ (textOf (*instance, ParameterIds::inputGain), "0.0000000") << "B holds the prepared values";

        HostedPlugin::setFromText (*instance, ParameterIds::outputGain, "-3.0000000");
        HostedPlugin::setFromText (*instance, ParameterIds::tapeMix, "40.0000000");
        // The bypass goes on while B is active; the checks below find it outside both slots.
        setBypass (*instance, true);
        instance->getStateInformation (saved);
        instance->releaseResources();
    }

    auto fresh = HostedPlugin::create();
    ASSERT_NE (fresh, nullptr);
    // The fresh instance shares nothing with the first one, so everything it shows came through
    // the saved bytes.
    load (*fresh, saved);

    EXPECT_EQ (textOf (*fresh, ParameterIds::outputGain), "-3.0000000");
    EXPECT_EQ (textOf (*fresh, ParameterIds::tapeMix), "40.0000000");
    EXPECT_EQ (textOf (*fresh, ParameterIds::inputGain), "0.0000000");
    EXPECT_EQ (textOf (*fresh, ParameterIds::bypassOn), "On");

    juce::MemoryBlock resaved;
    fresh->getStateInformation (resaved);
    auto state = quorvelStateOf (resaved);
    ASSERT_NE (state, nullptr);

    EXPECT_EQ (state->getStringAttribute ("isStateA"), "0");
    EXPECT_EQ (state->getStringAttribute ("uiShortcutsEnabled"), "0");
    // The bypass is stored on the root as globalBypassOn rather than in a slot, as the NaN check
    // below confirms.
    EXPECT_EQ (state->getStringAttribute ("globalBypassOn"), "1");

    const auto* meta = state->getChildByName ("PRESET_META");
    ASSERT_NE (meta, nullptr);
    EXPECT_EQ (meta->getStringAttribute ("slotAPath"), "User/Alpha");
    EXPECT_EQ (meta->getStringAttribute ("slotBPath"), "User/Beta");
    EXPECT_EQ (meta->getStringAttribute ("dirtyMaskA"), "4099") << "inputGain, lowCutFreq and clipMode";
    // 160 is 128 + 32, two bits for the two B edits; turning the bypass on set no bit.
    EXPECT_EQ (meta->getStringAttribute ("dirtyMaskB"), "160") << "outputGain and tapeMix";

    EXPECT_NEAR (slotValue (*state, "STATE_A", ParameterIds::inputGain), 6.5, 1.0e-4);
    EXPECT_NEAR (slotValue (*state, "STATE_A", ParameterIds::lowCutFreq), 120.0, 1.0e-2);
    // The slot stores the choice as its raw index, which is a whole number and can be compared
    // exactly; AGGRO is stored as 2.
    EXPECT_EQ (slotValue (*state, "STATE_A", ParameterIds::clipMode), 2.0);
    EXPECT_NEAR (slotValue (*state, "STATE_B", ParameterIds::outputGain), -3.0, 1.0e-4);
    EXPECT_NEAR (slotValue (*state, "STATE_B", ParameterIds::tapeMix), 40.0, 1.0e-4);
    EXPECT_TRUE (std::isnan (slotValue (*state, "STATE_B", ParameterIds::bypassOn))) << "no slot holds the bypass";

    // Marking A active again brings A's values back, the bypass unchanged.
    state->setAttribute ("isStateA", 1);
    // Reloading the same instance with A active makes A's values live. Output gain falls back to
    // 0, since only B changed it, and the bypass stays On, because the document still holds
    // globalBypassOn 1.
    load (*fresh, hostStateFor (*state));

    EXPECT_EQ (textOf (*fresh, ParameterIds::inputGain), "6.5000000");
    EXPECT_EQ (textOf (*fresh, ParameterIds::lowCutFreq), "120");
    EXPECT_EQ (textOf (*fresh, ParameterIds::clipMode), "AGGRO");
    EXPECT_EQ (textOf (*fresh, ParameterIds::outputGain), "0.0000000");
    EXPECT_EQ (textOf (*fresh, ParameterIds::bypassOn), "On");
}

TEST (HostedPluginState, RestoredInactiveSlotSurvivesPreparation)
{
    juce::MemoryBlock saved;

    {
        auto instance = HostedPlugin::create();
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (48000.0, 512);
        HostedPlugin::setFromText (*instance, ParameterIds::fetMix, "30.0000000");
        instance->getStateInformation (saved);
    }

    // A host reopening a project restores first and prepares afterwards.
    auto fresh = HostedPlugin::create();
    ASSERT_NE (fresh, nullptr);
    auto state = quorvelStateOf (saved);
    ASSERT_NE (state, nullptr);
    // With B marked active, A, which holds fetMix 30, becomes the inactive slot.
    state->setAttribute ("isStateA", 0);
    load (*fresh, hostStateFor (*state));
    // The restore comes before the preparation, and the preparation must leave the inactive slot's
    // restored values in place.
    fresh->prepareToPlay (48000.0, 512);

    juce::MemoryBlock after;
    fresh->getStateInformation (after);
    const auto restored = quorvelStateOf (after);
    ASSERT_NE (restored, nullptr);

    EXPECT_NEAR (slotValue (*restored, "STATE_A", ParameterIds::fetMix), 30.0, 1.0e-4);
    // The live value is B's, which was never edited, so it reads the default.
    EXPECT_EQ (textOf (*fresh, ParameterIds::fetMix), "0.0000000");
}

TEST (HostedPluginState, ForeignOrCorruptStateChangesNothing)
{
    auto instance = HostedPlugin::create();
    ASSERT_NE (instance, nullptr);
    HostedPlugin::setFromText (*instance, ParameterIds::inputGain, "4.0000000");

    juce::MemoryBlock before;
    instance->getStateInformation (before);
    const auto expected = quorvelStateOf (before);
    ASSERT_NE (expected, nullptr);

    juce::MemoryBlock noise (512);

    // A fixed byte pattern, so the run repeats exactly.
    for (size_t i = 0; i < noise.getSize(); ++i)
        noise[i] = (char) ((i * 131u + 7u) & 0xff);

    // A preset file's root tag carrying a slot attribute: it looks like state but is a document of
    // the wrong kind.
    juce::XmlElement presetFile ("QuorvelParamsV2");
    presetFile.setAttribute ("isStateA", 0);

    const juce::MemoryBlock blobs[] = {
        hostStateFor (presetFile),
        hostStateFor (juce::XmlElement ("SomethingElse")),
        hostStateForComponentData (noise),
    };

    // The same instance takes all three blobs, each compared with the same snapshot, so a change
    // made by any one of them would also show in the later rounds.
    for (const auto& blob : blobs)
    {
        load (*instance, blob);

        juce::MemoryBlock after;
        instance->getStateInformation (after);
        const auto state = quorvelStateOf (after);
        ASSERT_NE (state, nullptr);
        // The whole document is compared as text, so a change to any attribute, slot block or
        // metadata fails, not only a change to input gain.
        EXPECT_EQ (state->toString(), expected->toString());
        EXPECT_EQ (textOf (*instance, ParameterIds::inputGain), "4.0000000");
    }
}
