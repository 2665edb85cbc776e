#pragma once

#include "../ui/UiTestSupport.h"

#include "XDisplaySupport.h"

/** What the editor tests need to work a window on the X display that the test run provides:
    keyboard focus only exists for components on screen. */
namespace OnScreenSupport
{
/** Lets Xlib errors of a bare X server pass; false when there is no display to show windows on. */
inline bool prepareDisplay()
{
    if (!XDisplaySupport::hasDisplay())
        return false;

    XDisplaySupport::tolerateXErrors();
    return true;
}

/** Puts the component into a window of its own and lets the window appear. */
inline void showInWindow (juce::Component& component)
{
    component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    component.setVisible (true);
    UiTestSupport::runMessageLoop (100);
}

/** A key as the window receives it: to the focused component, then up through its parents, with
    JUCE's own Tab handling when nobody takes it. */
inline bool pressKey (juce::Component& window, const juce::KeyPress& key)
{
    auto* peer = window.getPeer();
    return peer != nullptr && peer->handleKeyPress (key);
}

/** A letter key as typed, with its text character. */
inline juce::KeyPress letter (juce::juce_wchar c) { return juce::KeyPress ((int) c, {}, c); }

/** Runs the message loop until the condition holds or the time is up; the condition's last value. */
template <typename Condition>
bool runMessageLoopUntil (Condition condition, int timeoutMs = 2000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        UiTestSupport::runMessageLoop (10);
    }

    return true;
}
} // namespace OnScreenSupport
