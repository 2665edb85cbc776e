#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The invisible button over the logo in the top-left corner of the editor: a click opens or
    closes the logo panel. Its look-and-feel paints no text; the hover veil it paints follows
    hoverAlpha, which fades along a smoothstep curve over 150 ms whenever the mouse enters, leaves
    or presses the button. A fade started during another one starts from the strength reached.
*/
class LogoPanelToggleHitboxButton : public juce::TextButton, public juce::Timer
{
public:
    explicit LogoPanelToggleHitboxButton (const juce::String& buttonName);
    ~LogoPanelToggleHitboxButton() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void timerCallback() override;

    /** Starts a fade of hoverAlpha from where it is to target (limited to 0..1). */
    void fadeHoverTo (float target);

    static constexpr int hoverFadeMs = 150;
    static constexpr int frameIntervalMs = 16;

    /** Strength of the hover veil, 0 to 1. */
    float hoverAlpha = 0.0f;
    /** hoverAlpha when the running fade began. */
    float hoverFrom = 0.0f;
    /** Where the running fade ends, 0 to 1. */
    float hoverTarget = 0.0f;
    /** Millisecond counter when the running fade began. */
    juce::uint32 hoverStartMs = 0;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LogoPanelToggleHitboxButton)
};
