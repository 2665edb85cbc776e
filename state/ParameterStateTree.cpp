/*
 * The parameter ValueTree is moved into and out of state blocks here, and rewritten into a form
 * that can be applied. parseBlock passes the XML through the input guard and drops values that are
 * not finite, and serialiseTree writes binary XML back. normaliseSlotState chains these two with
 * the filter sentinel migration and the removal of session properties. replaceParameterState is
 * where a tree reaches the parameters, after keepOnlyParameterValues has filtered and clamped it.
 */
#include "state/ParameterStateTree.h"
#include "engine/ParameterIds.h"
#include "state/ParameterComparison.h"
#include "state/XmlInputGuard.h"

namespace
{
constexpr float legacyLowCutOff = 10.0f;
constexpr float legacyHighCutOff = 20000.0f;
constexpr double lowCutOff = 0.0;
constexpr double highCutOff = 20001.0;
// A float has a spacing of about 0.002 at 20000, so this tolerance needs an exact match there. At
// 10 it allows roughly a hundred float steps.
constexpr float legacyMatchTolerance = 0.0001f;

bool isParamWithId (const juce::ValueTree& node, const juce::String& parameterId)
{
    // Both the type and the exact "id" must match. A differently cased ID is a different
    // parameter.
    return node.hasType (StateTree::paramType) && node.getProperty (StateTree::idProperty).toString() == parameterId;
}
} // namespace

namespace StateTree
{
const juce::Identifier& getTreeType()
{
    static const juce::Identifier type ("QuorvelParamsV2");
    return type;
}

juce::ValueTree parseBlock (const juce::MemoryBlock& block)
{
    if (block.isEmpty())
        return {};

    auto xml = XmlInputGuard::parseBinaryEnvelope (block.getData(), block.getSize());

    if (xml == nullptr)
        return {};

    auto tree = juce::ValueTree::fromXml (*xml);
    // Values are dropped here so that every caller of parseBlock sees only finite values.
    removeNonFiniteParamValues (tree);
    return tree;
}
} // namespace StateTree

bool serialiseTree (const juce::ValueTree& tree, juce::MemoryBlock& destination)
{
    // Resetting first means an invalid tree, for which createXml gives null, leaves an empty
    // block, and the function returns false.
    destination.reset();

    if (auto xml = tree.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destination);

    return ! destination.isEmpty();
}

void normaliseSlotState (juce::MemoryBlock& block)
{
    auto tree = StateTree::parseBlock (block);

    if (! tree.isValid())
        return;

    ensureFilterSentinelVersion (tree);
    stripSessionProperties (tree);

    juce::MemoryBlock normal;

    // The block is swapped only when serialising produced bytes, so a failed write keeps the
    // original block.
    if (serialiseTree (tree, normal))
        block.swapWith (normal);
}

void removeNonFiniteParamValues (juce::ValueTree& tree)
{
    if (tree.hasType (StateTree::paramType) && tree.hasProperty (StateTree::valueProperty))
    {
        const auto& value = tree.getProperty (StateTree::valueProperty);

        // The text is checked before the cast, because the cast goes through JUCE's number reader.
        // The cast is to float because a double such as 1e300 is finite but becomes infinity as a
        // float.
        if (! XmlInputGuard::isReadableNumber (value.toString()) || ! std::isfinite ((float) (double) value))
            tree.removeProperty (StateTree::valueProperty, nullptr);
    }

    for (auto child : tree)
        removeNonFiniteParamValues (child);
}

void keepOnlyParameterValues (juce::ValueTree& tree, const juce::AudioProcessorValueTreeState& state)
{
    // The loop runs from the last child backwards, so removeChild never shifts a child that has
    // not been visited yet.
    for (auto i = tree.getNumChildren(); --i >= 0;)
    {
        auto child = tree.getChild (i);
        const auto* parameter = child.hasType (StateTree::paramType)
                                    ? state.getParameter (child.getProperty (StateTree::idProperty).toString())
                                    : nullptr;

        if (parameter == nullptr)
        {
            tree.removeChild (i, nullptr);
            continue;
        }

        removeNonFiniteParamValues (child);

        if (! child.hasProperty (StateTree::valueProperty))
            continue;

        const auto value = (float) (double) child.getProperty (StateTree::valueProperty);
        const auto& range = parameter->getNormalisableRange();

        // The range is in real units. For a 0..1 range, a stored 1.7 becomes 1.0.
        if (value < range.start || value > range.end)
            child.setProperty (StateTree::valueProperty, (double) juce::jlimit (range.start, range.end, value),
                               nullptr);
    }
}

void replaceParameterState (juce::AudioProcessorValueTreeState& state, juce::ValueTree tree)
{
    // ValueTree copies share one node, so the caller's tree is filtered as well.
    keepOnlyParameterValues (tree, state);
    state.replaceState (tree);
}

void stripSessionProperties (juce::ValueTree& tree)
{
    tree.removeProperty (StateTree::isStateAProperty, nullptr);
    tree.removeProperty (StateTree::presetNameProperty, nullptr);
    removeParamChild (tree, ParameterIds::bypassOn);
}

void removeParamChild (juce::ValueTree& tree, const juce::String& parameterId)
{
    // The loop runs backwards so that every duplicate PARAM with this ID is removed, not only the
    // first.
    for (auto i = tree.getNumChildren(); --i >= 0;)
        if (isParamWithId (tree.getChild (i), parameterId))
            tree.removeChild (i, nullptr);
}

bool keepCurrentParam (const juce::ValueTree& currentTree, juce::ValueTree& newTree, const juce::String& parameterId)
{
    removeParamChild (newTree, parameterId);

    for (const auto& child : currentTree)
    {
        if (isParamWithId (child, parameterId))
        {
            // createCopy makes a deep copy, so the new tree never shares a node with the live
            // tree. Only the first matching child is copied.
            newTree.appendChild (child.createCopy(), nullptr);
            return true;
        }
    }

    return false;
}

void resetParamValuesToDefaults (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state)
{
    if (tree.hasType (StateTree::paramType))
    {
        if (auto* parameter = state.getParameter (tree.getProperty (StateTree::idProperty).toString()))
        {
            const auto& range = parameter->getNormalisableRange();
            const auto normalisedDefault = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());
            // The default is stored in real units, snapped to the range's legal steps.
            const auto value = range.snapToLegalValue (range.convertFrom0to1 (normalisedDefault));
            tree.setProperty (StateTree::valueProperty, (double) value, nullptr);
        }
    }

    for (auto child : tree)
        resetParamValuesToDefaults (child, state);
}

void ensureFilterSentinelVersion (juce::ValueTree& tree)
{
    // Any version value counts as current, so a tree is migrated at most once.
    if (! tree.isValid() || tree.hasProperty (StateTree::versionProperty))
        return;

    convertLegacyFilterSentinels (tree);
    tree.setProperty (StateTree::versionProperty, StateTree::currentVersion, nullptr);
}

void convertLegacyFilterSentinels (juce::ValueTree& tree)
{
    if (tree.hasType (StateTree::paramType))
    {
        const auto id = tree.getProperty (StateTree::idProperty).toString();
        // A PARAM with no "value" reads as 0. That is far from both sentinels, so it is left
        // unchanged.
        const auto value = (float) (double) tree.getProperty (StateTree::valueProperty);

        if (isLowCutParameter (id) && std::abs (value - legacyLowCutOff) <= legacyMatchTolerance)
            tree.setProperty (StateTree::valueProperty, lowCutOff, nullptr);
        else if (isHighCutParameter (id) && std::abs (value - legacyHighCutOff) <= legacyMatchTolerance)
            tree.setProperty (StateTree::valueProperty, highCutOff, nullptr);
    }

    for (auto child : tree)
        convertLegacyFilterSentinels (child);
}
