// The processor's view of its live parameter state as state blocks: capture, apply, validity.

#include "engine/HalQuorvelAudioProcessor.h"
#include "state/ParameterStateTree.h"

juce::ValueTree HalQuorvelAudioProcessor::copyLiveTree()
{
    // copyState holds the state's lock, so the copy never reads a tree that another thread is
    // replacing, and it first writes parameter values that JUCE has not yet put into the tree:
    // without that, a change made moments before a switch or a save would be missing from it.
    return parameterState.copyState();
}

void HalQuorvelAudioProcessor::captureLiveState (juce::MemoryBlock& destination)
{
    auto copy = copyLiveTree();

    if (! copy.isValid())
    {
        destination.reset();
        return;
    }

    copy.setProperty (StateTree::versionProperty, StateTree::currentVersion, nullptr);
    stripSessionProperties (copy);
    serialiseTree (copy, destination);
}

bool HalQuorvelAudioProcessor::applyStateBlock (const juce::MemoryBlock& block)
{
    auto tree = StateTree::parseBlock (block);

    if (! tree.isValid() || ! tree.hasType (StateTree::getTreeType()))
        return false;

    ensureFilterSentinelVersion (tree);
    stripSessionProperties (tree);

    const auto current = copyLiveTree();
    keepCurrentParam (current, tree, ParameterIds::bypassOn);

    replaceParameterState (parameterState, tree);
    notifyStateChanged();
    return true;
}

bool HalQuorvelAudioProcessor::isValidStateBlock (const juce::MemoryBlock& block) const
{
    const auto tree = StateTree::parseBlock (block);
    return tree.isValid() && tree.hasType (StateTree::getTreeType());
}
