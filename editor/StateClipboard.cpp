#include "editor/StateClipboard.h"

bool StateClipboard::isPastable (const juce::MemoryBlock& block, const juce::Identifier& stateType)
{
    if (block.isEmpty())
        return false;

    const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());

    if (xml == nullptr)
        return false;

    const auto tree = juce::ValueTree::fromXml (*xml);
    return tree.isValid() && tree.hasType (stateType);
}

StateClipboard& stateClipboard()
{
    // Function-local, so that loading the library runs none of our code and the store exists
    // only once someone copies or opens a slot menu.
    static StateClipboard clipboard;
    return clipboard;
}
