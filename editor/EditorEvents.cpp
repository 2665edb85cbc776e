/*
 * Reacts to parameter changes, processor change messages, timer ticks and button clicks.
 * parameterChanged can run on any thread, so it only sets atomic flags and the pending bypass
 * state, then calls triggerAsyncUpdate. On the message thread, handleAsyncUpdate clears each flag
 * with exchange and runs the matching refreshers. changeListenerCallback compares the processor's
 * counters with the last values seen. handleAsyncUpdate, timerCallback and changeListenerCallback
 * do nothing once isShuttingDown is set.
 */
#include "editor/HalQuorvelAudioProcessorEditor.h"

#include "engine/ParameterIds.h"

// What the editor does when a watched parameter changes, when the processor sends a change
// message, when its timer fires and when one of its buttons is clicked.

namespace
{
constexpr float clickFlashStrength = 0.4f;
constexpr float dimmedAlpha = 0.8f;
} // namespace

void HalQuorvelAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: only flags are set here, the work waits for the message thread.
    if (parameterID == ParameterIds::bypassOn)
    {
        // The value is kept apart from the flag; handleAsyncUpdate compares it with the bypass
        // state now shown.
        pendingBypassOn = newValue > 0.5f;
        bypassChanged.store (true);
    }
    else if (parameterID == ParameterIds::cleanMode)
    {
        cleanModeChanged.store (true);
    }
    else if (parameterID == ParameterIds::clipMode)
    {
        clipModeChanged.store (true);
    }
    else if (parameterID == ParameterIds::clarityOn || parameterID == ParameterIds::autoGainOn)
    {
        toggleButtonsChanged.store (true);
    }
    else
    {
        // Other parameters schedule no update.
        return;
    }

    triggerAsyncUpdate();
}

void HalQuorvelAudioProcessorEditor::handleAsyncUpdate()
{
    if (isShuttingDown)
        return;

    auto changed = false;

    // exchange clears the flag as it reads it, so a change that arrives during this handler sets
    // the flag again and schedules another update. A repeat of the bypass state already shown does
    // nothing.
    if (bypassChanged.exchange (false) && pendingBypassOn != bypassActive)
    {
        bypassActive = pendingBypassOn;
        // Raised before it shows or hides, so it sits above the controls.
        dimOverlay.toFront (false);

        if (bypassActive)
            dimOverlay.show (dimmedAlpha);
        else
            dimOverlay.hide();

        changed = true;
    }

    if (cleanModeChanged.exchange (false))
    {
        refreshCleanModeButton();
        refreshV3Controls();
        refreshCleanModeVisuals (true);
        changed = true;
    }

    if (clipModeChanged.exchange (false))
    {
        refreshClipModeButton();
        changed = true;
    }

    // This path restacks and returns, which also covers any restack the changes above still need.
    if (toggleButtonsChanged.exchange (false))
    {
        refreshClarityButton();
        updateZOrder();
        return;
    }

    if (changed)
        updateZOrder();
}

void HalQuorvelAudioProcessorEditor::timerCallback()
{
    // The debug text is polled only while the developer panel shows.
    if (isShuttingDown || !developerPanel.isVisible())
        return;

    debugLabel.setText (audioProcessor.getAutoGainDebugText(), juce::dontSendNotification);
}

void HalQuorvelAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &audioProcessor || isShuttingDown)
        return;

    // The host can switch the active slot (restoring a state), so the lights follow every message.
    refreshSlotButtons();

    auto restack = false;
    // Counters collapse several changes between messages into one refresh; any difference from the
    // last value seen means at least one change.
    const auto featureCounter = audioProcessor.featureChangeCounter.load();

    if (featureCounter != lastFeatureCounter)
    {
        lastFeatureCounter = featureCounter;
        refreshV3Controls();
        restack = true;
    }

    const auto presetCounter = audioProcessor.presetChangeCounter.load();

    if (presetCounter != lastPresetCounter)
    {
        lastPresetCounter = presetCounter;
        refreshPresetDisplay();
        restack = true;
    }

    if (restack)
    {
        updateZOrder();
        repaint();
    }
}

void HalQuorvelAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // Every bar button except the preset display flashes before its action runs.
    if (dynamic_cast<BarButton*> (button) != nullptr && button != &presetDisplayButton)
        flashButton (button, clickFlashStrength);

    if (button == &slotAButton)
    {
        audioProcessor.selectSlotA();
        refreshSlotButtons();
        refreshPresetDisplay();
    }
    else if (button == &slotBButton)
    {
        audioProcessor.selectSlotB();
        refreshSlotButtons();
        refreshPresetDisplay();
    }
    else if (button == &prevPresetButton)
    {
        browsePreset (-1);
    }
    else if (button == &nextPresetButton)
    {
        browsePreset (+1);
    }
    else if (button == &presetDisplayButton)
    {
        togglePresetMenu();
    }
    else if (button == &manualButton)
    {
        // With no openWebPage handler set, the link buttons do nothing.
        if (openWebPage)
            openWebPage (juce::URL (manualAddress));
    }
    else if (button == &websiteButton)
    {
        if (openWebPage)
            openWebPage (juce::URL (websiteAddress));
    }
    else if (button == &shortcutsButton)
    {
        // Flips the processor-held switch that keyPressed checks, then shows it on the button.
        audioProcessor.uiShortcutsEnabled.store (!audioProcessor.uiShortcutsEnabled.load());
        refreshShortcutsButton();
    }
    else if (button == &clipModeButton)
    {
        // Steps OFF, SAFE, AGGRO, then back to OFF.
        cycleChoiceParameter (audioProcessor.parameterState, ParameterIds::clipMode);
        refreshClipModeButton();
    }
    else if (button == &cleanModeButton)
    {
        cycleChoiceParameter (audioProcessor.parameterState, ParameterIds::cleanMode);
        refreshCleanModeButton();
    }
    else if (button == &v3Button)
    {
        audioProcessor.setV3Enabled (!audioProcessor.v3Enabled.load());
        refreshV3Controls();
    }
}
