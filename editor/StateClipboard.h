#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** The slot clipboard: one store per loaded plug-in library, shared by every editor of every
    plug-in instance in the host process, so that "Copy state" in one instance and "Paste state"
    in another carry a slot across. It holds a slot's state block and the slot's preset metadata.

    Reach it only through stateClipboard(), and touch its fields only while holding lock, which
    serialises all editors of the library; hold it no longer than it takes to copy fields in or out.
*/
struct StateClipboard
{
    /** Guards every read and write of the fields below. */
    juce::CriticalSection lock;

    /** A slot state block (the parameter tree as JUCE binary XML); empty until the first copy. */
    juce::MemoryBlock stateBlock;
    /** The copied slot's preset key, trimmed. */
    juce::String presetKey;
    /** The copied slot had unsaved changes. */
    bool dirty = false;
    /** The copied slot's baseline flag. */
    bool baselineValid = false;
    /** The copied slot's baseline, one value per tracked parameter. */
    std::vector<float> baseline;

    /** Whether a block can be pasted into a slot of a state tree of the given type: it is not
        empty, reads as JUCE binary XML and makes a valid tree of exactly that type. */
    static bool isPastable (const juce::MemoryBlock& block, const juce::Identifier& stateType);
};

/** The library's one clipboard, made on first use and destroyed when the library is unloaded. */
StateClipboard& stateClipboard();
