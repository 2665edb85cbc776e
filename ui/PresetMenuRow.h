#pragma once

#include <juce_core/juce_core.h>

/** One row of the preset menu, as the editor builds it and the preset callout shows it. */
struct PresetMenuRow
{
    /** Values of kind. */
    enum Kind
    {
        folderHeader = 0,
        preset = 1,
        separator = 2,
        saveAction = 3,
        deleteAction = 4
    };

    int kind = preset;
    /** Header: the folder's title, also its key in the folder-state map. Preset: the preset key
        handed to the callout's onChoosePreset. Not read for the other kinds. */
    juce::String key;
    /** Header: the text shown (the editor upper-cases the title). Preset: the name shown. Not read
        for the other kinds, whose texts are fixed. */
    juce::String label;
    /** Preset: it is the preset of the active slot (ticked, filled dark). */
    bool isCurrent = false;
    /** Preset: its key is a factory key. */
    bool isFactory = false;

    /** A header's name in the folder-state map and as a scroll target: its key, or its label when
        the key is empty. */
    const juce::String& getFolderName() const { return key.isNotEmpty() ? key : label; }
};
