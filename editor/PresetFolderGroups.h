#pragma once

#include "editor/PresetListEntry.h"

#include <map>
#include <vector>

/** The editor's preset list grouped for the preset menu and the browse buttons: the presets of
    each top folder, shown by their leaf names, and the presets whose keys name no folder. */
struct PresetFolderGroups
{
    /** Entries by the first folder of their key; ordered case-sensitively, each entry's
        displayName is its leaf name. A folder is present only when it holds an entry. */
    std::map<juce::String, std::vector<PresetListEntry>> folders;
    /** Entries whose key does not split into folder and leaf; displayName is the key. */
    std::vector<PresetListEntry> unfiled;

    /** The folders other than "User" (in any case) in the order the menu shows them: natural
        order ignoring case, the first "Factory" moved to the front. */
    std::vector<juce::String> getOrderedFolderNames() const;

    /** The entries of the user folder, which comes after all other folders. A case-sensitive disk
        can hold "User" and "user" side by side: both count, in the map's order. */
    std::vector<PresetListEntry> getUserFolderEntries() const;

    static bool isUserFolder (const juce::String& folder);
};
