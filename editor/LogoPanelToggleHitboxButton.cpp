#include "editor/LogoPanelToggleHitboxButton.h"

LogoPanelToggleHitboxButton::LogoPanelToggleHitboxButton (const juce::String& buttonName) :
    juce::TextButton (buttonName)
{
}

LogoPanelToggleHitboxButton::~LogoPanelToggleHitboxButton() { stopTimer(); }

void LogoPanelToggleHitboxButton::mouseEnter (const juce::MouseEvent& e)
{
    juce::Button::mouseEnter (e);
    fadeHoverTo (1.0f);
}

void LogoPanelToggleHitboxButton::mouseExit (const juce::MouseEvent& e)
{
    juce::Button::mouseExit (e);
    fadeHoverTo (0.0f);
}

void LogoPanelToggleHitboxButton::mouseDown (const juce::MouseEvent& e)
{
    juce::Button::mouseDown (e);

    // A press can arrive without an enter before it (a window opened under the mouse): light up.
    fadeHoverTo (1.0f);
}

void LogoPanelToggleHitboxButton::mouseUp (const juce::MouseEvent& e) { juce::Button::mouseUp (e); }

void LogoPanelToggleHitboxButton::fadeHoverTo (float target)
{
    hoverFrom = hoverAlpha;
    hoverTarget = juce::jlimit (0.0f, 1.0f, target);
    hoverStartMs = juce::Time::getMillisecondCounter();
    startTimer (frameIntervalMs);
}

void LogoPanelToggleHitboxButton::timerCallback()
{
    // Measured against the clock rather than counted in ticks, so a busy message thread shortens
    // the animation's frame rate but not its length.
    const auto elapsedMs = juce::Time::getMillisecondCounter() - hoverStartMs;
    const auto t = juce::jlimit (0.0f, 1.0f, (float) elapsedMs / (float) hoverFadeMs);

    hoverAlpha = hoverFrom + (hoverTarget - hoverFrom) * (3.0f - 2.0f * t) * t * t;

    if (t >= 1.0f)
        stopTimer();

    repaint();
}
