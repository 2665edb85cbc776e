#include "editor/StateClipboard.h"
#include "state/ParameterStateTree.h"

bool StateClipboard::isPastable (const juce::MemoryBlock& block, const juce::Identifier& stateType)
{
    // Parsed through the same guard as every other state from outside the processor.
    const auto tree = StateTree::parseBlock (block);
    return tree.isValid() && tree.hasType (stateType);
}

StateClipboard& stateClipboard()
{
    // Function-local, so that loading the library runs none of our code and the store exists
    // only once someone copies or opens a slot menu.
    static StateClipboard clipboard;
    return clipboard;
}
