#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A translucent rounded rectangle that fades itself in and out through its component alpha: a
    flash (fade in, fade out, repeated), a show (fade in to an opacity and hold) and a hide (fade out,
    then invisible). The editor lays it over buttons and the preset display for flashes, and over
    the window as a dimming layer. Clicks pass through it.

    Each 16 ms tick counts as 1/60 s whatever time really passed, so a fade's length is a number
    of ticks.
*/
class EphemeralOverlay : public juce::Component, public juce::Timer
{
public:
    EphemeralOverlay();
    ~EphemeralOverlay() override;

    /** Fades in to strength over fadeInMs, out over fadeOutMs, repeats times in all. */
    void flash (int fadeInMs, int fadeOutMs, float strength, int repeats);

    /** Fades from the alpha showing now to opacity over 150 ms and holds it. */
    void show (float opacity);

    /** Fades out over 150 ms from the alpha showing now, then becomes invisible; an overlay that is
        invisible or transparent already is hidden at once. */
    void hide();

    /** Sets the corner radius and rounds all four corners when it is above 0. */
    void setCornerRadius (float radius);

    void paint (juce::Graphics& g) override;
    void timerCallback() override;

    enum Mode
    {
        flashMode = 0,
        shownMode = 1,
        hidingMode = 2
    };

    int mode = flashMode;
    int fadeInMs = 50;
    int fadeOutMs = 300;
    float peakOpacity = 0.2f;
    float startOpacity = 0.0f;
    float elapsedSeconds = 0.0f;
    /** 0 while fading in, 1 while fading out. */
    int phase = 0;
    /** Flash cycles left, counting the running one. */
    int repeatCount = 0;
    float cornerRadius = 8.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
    juce::Colour fillColour{0x33FFFFFF};

private:
    void startFadeTimer();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EphemeralOverlay)
};
