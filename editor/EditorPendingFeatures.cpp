#include "editor/HalQuorvelAudioProcessorEditor.h"

// The editor's entry points into the features that are still to come: preset browsing, the
// preset menu and the dialog stack.
// Each body here is either a placeholder that does nothing or the plainest behaviour that keeps
// the window correct, so that the full features can replace them without touching the callers.

//==============================================================================
// Presets and the preset menu

void HalQuorvelAudioProcessorEditor::refreshPresetDisplay()
{
    // Plainest form: the active slot's preset name with the modified mark, without the preset
    // list's checks for missing files and duplicate names.
    auto key = audioProcessor.getSlotPresetKey (getActiveSlot()).trim();

    if (key.isEmpty())
        key = audioProcessor.getDefaultPresetKey();

    const auto dirty = audioProcessor.isSlotDirty (getActiveSlot());
    const auto name = key.fromLastOccurrenceOf ("/", false, false);

    auto& displayProperties = presetDisplayButton.getProperties();
    displayProperties.set ("presetName", name);
    displayProperties.set ("presetDirty", dirty);
    presetDisplayButton.setTooltip (key);

    const auto text = " " + name + " " + (dirty ? " *" : "");

    if (presetDisplayButton.getButtonText() != text)
        presetDisplayButton.setButtonText (text);
}

void HalQuorvelAudioProcessorEditor::browsePreset (int step)
{
    // Placeholder: browsing through the preset list comes with the preset list.
    juce::ignoreUnused (step);
}

void HalQuorvelAudioProcessorEditor::loadPresetByKey (const juce::String& key)
{
    // Placeholder: loading comes with the preset list.
    juce::ignoreUnused (key);
}

void HalQuorvelAudioProcessorEditor::togglePresetMenu()
{
    if (isShuttingDown)
        return;

    // Placeholder: the preset menu itself is still to come.
}

void HalQuorvelAudioProcessorEditor::componentVisibilityChanged (juce::Component&) {}

void HalQuorvelAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    if (isShuttingDown)
        return;

    if (&component == presetMenuCallout.getComponent())
        presetMenuCallout = nullptr;

    if (&component == stateMenuCallout.getComponent())
        stateMenuCallout = nullptr;
}

//==============================================================================
// Dialog stack

juce::Component* HalQuorvelAudioProcessorEditor::showEmbeddedDialog (std::unique_ptr<juce::Component> host)
{
    if (host == nullptr)
        return nullptr;

    if (auto* callout = presetMenuCallout.getComponent())
        callout->dismiss();

    closeStateMenu();

    auto* shown = host.get();
    dialogStack.push_back (std::move (host));
    addAndMakeVisible (shown);
    shown->setBounds (0, 0, getWidth(), getHeight());

    currentDialogHost = shown;
    ++openDialogCount;

    updateZOrder();
    shown->grabKeyboardFocus();
    return shown;
}

void HalQuorvelAudioProcessorEditor::closeEmbeddedDialog (juce::Component* host)
{
    const auto found = std::find_if (dialogStack.begin(), dialogStack.end(),
                                     [host] (const auto& entry) { return host != nullptr && entry.get() == host; });

    if (found == dialogStack.end())
        return;

    host->setLookAndFeel (nullptr);
    removeChildComponent (host);
    dialogStack.erase (found);

    if (openDialogCount.fetch_sub (1) <= 1)
        openDialogCount = 0;

    currentDialogHost = dialogStack.empty() ? nullptr : dialogStack.back().get();
    updateZOrder();
}
