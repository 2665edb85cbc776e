#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Draws one image over its whole bounds (filling them, excess cut off) at an opacity that is set
    at once or faded over 150 ms along a smoothstep curve. The editor stacks two of them over its
    background to cross-fade between background pictures. Clicks pass through it.
*/
class ImageFadeOverlay : public juce::Component, public juce::Timer
{
public:
    ImageFadeOverlay();
    ~ImageFadeOverlay() override;

    /** Replaces the picture (the old one is released) and repaints. */
    void setImage (juce::Image newImage);

    /** Sets the opacity (limited to 0..1) at once, ending any running fade. */
    void setImageOpacity (float newOpacity);

    /** Fades towards 1 when visible is true, towards 0 otherwise, from the opacity reached. Does
        nothing when the running fade already heads there, or, with no fade running, when the
        opacity already is the target. */
    void fadeTo (bool visible);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    juce::Image image;
    float opacity = 0.0f;
    float fadeStartOpacity = 0.0f;
    float fadeTargetOpacity = 0.0f;
    /** Time::getMillisecondCounter() when the running fade began. */
    int fadeStartMs = 0;
    int fadeDurationMs = 150;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageFadeOverlay)
};
