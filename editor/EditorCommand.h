#pragma once

/** The commands that the editor's keyboard shortcuts send to its handleCommandMessage. The codes
    are fixed; no code lies between copyActiveSlotToOther and togglePresetMenu, and every code
    outside this set is ignored. */
enum class EditorCommand : int
{
    toggleExtraPanel = 0xC7A1,
    toggleAB = 0xC7A2,
    toggleBypass = 0xC7A3,
    copyActiveSlotToOther = 0xC7A4,
    togglePresetMenu = 0xC7AA,
    nextPreset = 0xC7AB,
    previousPreset = 0xC7AC,
    cycleCleanMode = 0xC7AD,
    toggleDeveloperPanel = 0xC7AE
};
