#pragma once

#include <juce_core/juce_core.h>

/** The editor's record of one preset file found on disk. */
struct PresetListEntry
{
    /** Path below the preset root without extension, "/" separated ("Factory/Default"). */
    juce::String key;
    /** The key itself in the editor's list; the leaf name once grouped under a folder. */
    juce::String displayName;
    /** The key starts with "Factory/", ignoring case. */
    bool isFactory = false;
};
