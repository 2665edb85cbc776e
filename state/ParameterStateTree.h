#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Helpers for the parameter state tree and the state blocks that hold it.

    A state block is a MemoryBlock with AudioProcessor::copyXmlToBinary of the tree's XML; an empty
    block means "no state". Every block a slot stores is in normal form: the current OFF scheme
    marked by "filterOffSentinelsVersion" = 1, no session properties and no "bypassOn" PARAM,
    because the bypass belongs to the session rather than to a slot.
*/
namespace StateTree
{
/** The type of the live parameter tree. */
const juce::Identifier& getTreeType();

inline constexpr const char* paramType = "PARAM";
inline constexpr const char* idProperty = "id";
inline constexpr const char* valueProperty = "value";
inline constexpr const char* versionProperty = "filterOffSentinelsVersion";
inline constexpr const char* isStateAProperty = "isStateA";
inline constexpr const char* presetNameProperty = "presetName";
inline constexpr int currentVersion = 1;

/** Parses a state block; gives an invalid tree for an empty or unparsable block, or one that the
    XML input guard refuses. Non-finite PARAM values are removed. The type is not checked. */
juce::ValueTree parseBlock (const juce::MemoryBlock& block);
} // namespace StateTree

/** destination = the binary XML of the tree, or empty for an invalid tree. True when not empty. */
bool serialiseTree (const juce::ValueTree& tree, juce::MemoryBlock& destination);

/** Rewrites a parsable block in normal form; an empty or unparsable block stays as it is.
    The tree's type is not checked here: a foreign block is refused later, when it is applied. */
void normaliseSlotState (juce::MemoryBlock& block);

/** Removes every PARAM "value" that reads as NaN or infinity as a float, or that JUCE's number
    reader cannot take safely, in the tree and its descendants; the parameter then takes its
    default when the tree is applied, as for a missing value. */
void removeNonFiniteParamValues (juce::ValueTree& tree);

/** Makes a tree from outside fit to reach the parameters. The state connects every direct child
    whose "id" names a parameter, whatever its type, and reads its "value" unchecked. So only the
    direct PARAM children whose "id" names one of the state's parameters stay; a value that is
    unreadable or not finite is removed (the parameter takes its default), and one outside the
    parameter's range is brought to the nearest end of it. The tree's own properties stay. */
void keepOnlyParameterValues (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& state);

/** The one way a tree from outside reaches the parameters: keepOnlyParameterValues, then
    replaceState. */
void replaceParameterState (juce::AudioProcessorValueTreeState& state, juce::ValueTree tree);

/** Removes "isStateA", "presetName" and every "bypassOn" PARAM child. */
void stripSessionProperties (juce::ValueTree& tree);

/** Removes every direct PARAM child whose "id" equals the ID. */
void removeParamChild (juce::ValueTree& tree, const juce::String& parameterId);

/** Replaces newTree's PARAM for the ID by a copy of currentTree's, appended as the last child.
    False, leaving newTree without that PARAM, when currentTree has none. */
bool keepCurrentParam (const juce::ValueTree& currentTree, juce::ValueTree& newTree, const juce::String& parameterId);

/** Sets every PARAM value in the tree and its descendants to its parameter's default. */
void resetParamValuesToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state);

/** Migrates a tree of the older OFF scheme (no version property) and marks it current. */
void ensureFilterSentinelVersion (juce::ValueTree& tree);

/** The value rewrite of the migration: high-pass 10 becomes 0 and low-pass 20000 becomes 20001,
    over the tree and all its descendants. */
void convertLegacyFilterSentinels (juce::ValueTree& tree);
