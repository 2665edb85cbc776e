#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The invisible button over the logo in the top-left corner of the editor: a click opens or
    closes the logo panel. Its look-and-feel paints no text; the hover veil it paints follows
    hoverAlpha. */
class LogoPanelToggleHitboxButton : public juce::TextButton, public juce::Timer
{
public:
    explicit LogoPanelToggleHitboxButton (const juce::String& buttonName);
    ~LogoPanelToggleHitboxButton() override;

    void timerCallback() override;

    /** Strength of the hover veil, 0 to 1. */
    float hoverAlpha = 0.0f;
    float hoverFrom = 0.0f;
    float hoverTarget = 0.0f;
    juce::uint32 hoverStartMs = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoPanelToggleHitboxButton)
};
