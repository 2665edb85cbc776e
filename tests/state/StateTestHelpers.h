#pragma once

#include "engine/HalQuorvelAudioProcessor.h"
#include "state/ParameterStateTree.h"

#include <gtest/gtest.h>

/** Small helpers shared by the state tests: reading and writing parameters by real value, and
    building or reading state blocks by hand. */
namespace StateTest
{
inline juce::RangedAudioParameter& parameter (HalQuorvelAudioProcessor& processor, const juce::String& id)
{
    auto* p = processor.parameterState.getParameter (id);
    jassert (p != nullptr);
    return *p;
}

/** Sets a parameter from its real value, as a host or a knob would. */
inline void setReal (HalQuorvelAudioProcessor& processor, const juce::String& id, float realValue)
{
    auto& p = parameter (processor, id);
    p.setValueNotifyingHost (p.convertTo0to1 (realValue));
}

inline float realValue (HalQuorvelAudioProcessor& processor, const juce::String& id)
{
    return processor.parameterState.getRawParameterValue (id)->load();
}

inline juce::ValueTree makeParam (const juce::String& id, const juce::var& value)
{
    juce::ValueTree param (StateTree::paramType);
    param.setProperty (StateTree::idProperty, id, nullptr);
    param.setProperty (StateTree::valueProperty, value, nullptr);
    return param;
}

/** A tree of the live type holding the given values (others missing), in the current scheme. */
inline juce::ValueTree makeTree (std::initializer_list<std::pair<const char*, double>> values,
                                 const juce::String& type = "QuorvelParamsV2")
{
    juce::ValueTree tree { juce::Identifier (type) };
    tree.setProperty (StateTree::versionProperty, 1, nullptr);

    for (const auto& [id, value] : values)
        tree.appendChild (makeParam (id, value), nullptr);

    return tree;
}

inline juce::MemoryBlock toBlock (const juce::ValueTree& tree)
{
    juce::MemoryBlock block;
    serialiseTree (tree, block);
    return block;
}

/** The "value" of the PARAM with the given ID in a block, or NaN when there is none. */
inline double valueInBlock (const juce::MemoryBlock& block, const juce::String& id)
{
    const auto tree = StateTree::parseBlock (block);

    for (const auto& child : tree)
        if (child.getProperty (StateTree::idProperty).toString() == id)
            return (double) child.getProperty (StateTree::valueProperty);

    return std::numeric_limits<double>::quiet_NaN();
}

inline int countParams (const juce::ValueTree& tree, const juce::String& id)
{
    int count = 0;

    for (const auto& child : tree)
        if (child.getProperty (StateTree::idProperty).toString() == id)
            ++count;

    return count;
}
} // namespace StateTest
