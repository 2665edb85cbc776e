/*
 * Reads the folders map to give the preset menu its folder order and the user folder's entries,
 * which the menu lists last.
 */
#include "editor/PresetFolderGroups.h"

#include <algorithm>

std::vector<juce::String> PresetFolderGroups::getOrderedFolderNames() const
{
    std::vector<juce::String> names;

    for (const auto& entry : folders)
        if (!isUserFolder (entry.first))
            names.push_back (entry.first);

    // Natural order ignoring case puts "Pack 2" before "Pack 10" and "bass" next to "Bass".
    std::sort (names.begin(), names.end(),
               [] (const juce::String& a, const juce::String& b) { return a.compareNatural (b, false) < 0; });

    const auto factory = std::find_if (names.begin(), names.end(),
                                       [] (const juce::String& name) { return name.equalsIgnoreCase ("Factory"); });

    // Only the first match moves; the rest keep their order, so Bass, Factory, Keys becomes
    // Factory, Bass, Keys.
    if (factory != names.end())
        std::rotate (names.begin(), factory, factory + 1);

    return names;
}

std::vector<PresetListEntry> PresetFolderGroups::getUserFolderEntries() const
{
    std::vector<PresetListEntry> entries;

    // Every folder matching "User" in any case is appended, in the map's case-sensitive key order.
    for (const auto& [folder, folderEntries] : folders)
        if (isUserFolder (folder))
            entries.insert (entries.end(), folderEntries.begin(), folderEntries.end());

    return entries;
}

bool PresetFolderGroups::isUserFolder (const juce::String& folder) { return folder.equalsIgnoreCase ("User"); }
