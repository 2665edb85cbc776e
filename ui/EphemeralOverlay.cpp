/*
 * Drives a fade in three modes with one timer. Flash and show start in phase 0 (fade in); hide
 * starts in phase 1 (fade out). Each tick adds a fixed 1/60 s, interpolates the alpha for the
 * current phase and, when the phase is complete, moves to fade-out, repeats the flash, holds
 * (show), or makes the component invisible. paint fills the bounds with fillColour, and the
 * visible opacity comes from the component alpha that the timer sets.
 */
#include "ui/EphemeralOverlay.h"

namespace
{
constexpr int frameIntervalMs = 16;
constexpr float secondsPerTick = 1.0f / 60.0f;
constexpr int showAndHideMs = 150;
} // namespace

EphemeralOverlay::EphemeralOverlay()
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlpha (0.0f);
}

EphemeralOverlay::~EphemeralOverlay() { stopTimer(); }

void EphemeralOverlay::startFadeTimer() { startTimer (frameIntervalMs); }

void EphemeralOverlay::flash (int newFadeInMs, int newFadeOutMs, float strength, int repeats)
{
    mode = flashMode;
    fadeInMs = newFadeInMs;
    fadeOutMs = newFadeOutMs;
    peakOpacity = juce::jlimit (0.0f, 1.0f, strength);
    repeatCount = repeats;
    startOpacity = 0.0f;
    elapsedSeconds = 0.0f;
    phase = 0;
    setAlpha (0.0f);
    setVisible (true);
    // Raises the overlay above its siblings without taking keyboard focus.
    toFront (false);
    startFadeTimer();
}

void EphemeralOverlay::show (float opacity)
{
    mode = shownMode;
    fadeInMs = showAndHideMs;
    fadeOutMs = 0;
    peakOpacity = juce::jlimit (0.0f, 1.0f, opacity);
    elapsedSeconds = 0.0f;
    phase = 0;
    // Starting from the current alpha means a show during a hide rises from wherever the fade had
    // reached.
    startOpacity = getAlpha();
    setVisible (true);
    toFront (false);
    startFadeTimer();
}

void EphemeralOverlay::hide()
{
    fadeOutMs = showAndHideMs;
    startOpacity = getAlpha();

    if (!isVisible() || getAlpha() <= 0.001f)
    {
        stopTimer();
        setAlpha (0.0f);
        setVisible (false);
        return;
    }

    mode = hidingMode;
    elapsedSeconds = 0.0f;
    // Entering phase 1 directly fades from the current alpha down to 0.
    phase = 1;
    startFadeTimer();
}

void EphemeralOverlay::setCornerRadius (float radius)
{
    cornerRadius = radius;
    roundTopLeft = roundTopRight = roundBottomLeft = roundBottomRight = (radius > 0.001f);
    repaint();
}

void EphemeralOverlay::timerCallback()
{
    elapsedSeconds += secondsPerTick;

    float alpha = getAlpha();

    if (phase == 0)
    {
        // jmax keeps a 0 ms fade from dividing by zero, so it completes on the first tick. A 150
        // ms fade takes about nine ticks.
        const auto e = juce::jlimit (0.0f, 1.0f, elapsedSeconds / ((float) juce::jmax (fadeInMs, 1) / 1000.0f));
        alpha = startOpacity + (peakOpacity - startOpacity) * e;

        if (e >= 1.0f)
        {
            if (mode == flashMode)
            {
                // The flash's fade-out starts from the peak it just reached.
                startOpacity = peakOpacity;
                phase = 1;
                elapsedSeconds = 0.0f;
            }
            else
            {
                stopTimer();
            }
        }
    }
    else
    {
        const auto e = juce::jlimit (0.0f, 1.0f, elapsedSeconds / ((float) juce::jmax (fadeOutMs, 1) / 1000.0f));
        // The fade-out falls linearly from startOpacity to 0.
        alpha = (1.0f - e) * startOpacity;

        if (e >= 1.0f)
        {
            // Each completed fade-out uses up one cycle: repeats of 3 give three flashes, and 0 or
            // 1 give one.
            --repeatCount;

            if (mode == flashMode && repeatCount > 0)
            {
                elapsedSeconds = 0.0f;
                phase = 0;
                startOpacity = 0.0f;
                alpha = 0.0f;
                setVisible (true);
            }
            else
            {
                stopTimer();
                setVisible (false);
            }
        }
    }

    setAlpha (alpha);
    repaint();
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (fillColour);

    // Falls back to a square fill when there is no radius or no corner is flagged for rounding.
    if (cornerRadius <= 0.001f || !(roundTopLeft || roundTopRight || roundBottomLeft || roundBottomRight))
    {
        g.fillRect (0.0f, 0.0f, w, h);
        return;
    }

    juce::Path shape;
    shape.addRoundedRectangle (0.0f, 0.0f, w, h, cornerRadius, cornerRadius, roundTopLeft, roundTopRight,
                               roundBottomLeft, roundBottomRight);
    g.fillPath (shape);
}
