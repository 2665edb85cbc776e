#pragma once

#include <juce_graphics/juce_graphics.h>

/** Contact sheets: pages that show the widgets and the dialogs in their states, drawn in-process
    for a person to look at. They check nothing; the tests do. */

/** Every widget in its states: typefaces, panels, buttons, background fades, knobs and meters. */
juce::Image drawUiContactSheet();

/** The embedded dialogs over a stand-in of the editor, and the preset callout. */
juce::Image drawDialogsContactSheet();
