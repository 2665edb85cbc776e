/*
 * Splits preset keys into folder and leaf, recognises factory keys and turns a file path relative
 * to the preset root into a key.
 */
#include "editor/PresetKeyHelpers.h"

bool splitPresetKey (const juce::String& key, juce::String& folder, juce::String& leaf)
{
    if (!key.containsChar ('/'))
        return false;

    // The folder is the text before the first slash and the leaf the text after the last, so
    // "Factory/Drums/Kick" gives "Factory" and "Kick"; "/Kick" fails.
    const auto folderPart = key.upToFirstOccurrenceOf ("/", false, false);
    const auto leafPart = key.fromLastOccurrenceOf ("/", false, false);

    if (folderPart.isEmpty() || leafPart.isEmpty())
        return false;

    folder = folderPart;
    leaf = leafPart;
    return true;
}

bool isFactoryPresetKey (const juce::String& key) { return key.startsWithIgnoreCase ("Factory/"); }

juce::String presetKeyFromRelativePath (const juce::String& relativePath)
{
    // "Factory\Warm.hal" becomes "Factory/Warm"; a path without ".hal" stays whole.
    return relativePath.replaceCharacter ('\\', '/').upToLastOccurrenceOf (".hal", false, false);
}
