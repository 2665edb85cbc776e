#pragma once

#include <juce_core/juce_core.h>

/** Splits a preset key into its first folder (the text before the first "/") and its leaf (the
    text after the last "/"). Fails, leaving folder and leaf untouched, when the key holds no "/"
    or either part would be empty: "Factory/Drums/Kick" gives "Factory" and "Kick", while
    "Default", "/Kick" and "User/" do not split. */
bool splitPresetKey (const juce::String& key, juce::String& folder, juce::String& leaf);

/** The key starts with "Factory/", ignoring case. */
bool isFactoryPresetKey (const juce::String& key);

/** The key of a preset file from its path relative to the scanned folder: "/" separators, and cut
    before the last ".hal" in exactly that case, so a file the search matched as "Kick.HAL" keeps
    its extension ("Factory\Drums\Kick.hal" gives "Factory/Drums/Kick"). */
juce::String presetKeyFromRelativePath (const juce::String& relativePath);
