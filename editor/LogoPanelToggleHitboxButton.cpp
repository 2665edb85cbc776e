#include "editor/LogoPanelToggleHitboxButton.h"

LogoPanelToggleHitboxButton::LogoPanelToggleHitboxButton (const juce::String& buttonName) :
    juce::TextButton (buttonName)
{
}

LogoPanelToggleHitboxButton::~LogoPanelToggleHitboxButton() { stopTimer(); }

void LogoPanelToggleHitboxButton::timerCallback() { stopTimer(); }
