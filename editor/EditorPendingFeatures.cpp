#include "editor/HalQuorvelAudioProcessorEditor.h"

// The editor's entry points into the features that are still to come: preset browsing and
// the preset menu, the A/B slot menu and the dialog stack.
// Each body here is either a placeholder that does nothing or the plainest behaviour that keeps
// the window correct, so that the full features can replace them without touching the callers.

namespace
{
constexpr float buttonCornerRadius = 12.0f;
constexpr int flashFadeInMs = 60;
constexpr int flashFadeOutMs = 260;
constexpr float slotFlashStrength = 0.4f;
const juce::Colour flashWhite{0xFFFFFFFF};
const juce::Colour slotFlashRed{0xFFB84444};
} // namespace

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
// A/B slot menu and flashes

void HalQuorvelAudioProcessorEditor::showStateMenu (int slot, juce::Component* sourceButton)
{
    // Placeholder: the slot menu is still to come.
    juce::ignoreUnused (slot, sourceButton);
}

void HalQuorvelAudioProcessorEditor::closeStateMenu()
{
    if (auto* callout = stateMenuCallout.getComponent())
    {
        callout->removeComponentListener (this);
        callout->setLookAndFeel (nullptr);
        callout->dismiss();
    }

    stateMenuCallout = nullptr;
}

void HalQuorvelAudioProcessorEditor::onSlotStateReplaced (int slot)
{
    if (juce::jlimit (0, 1, slot) == getActiveSlot())
        refreshPresetDisplay();

    updateZOrder();
    repaint();
}

void HalQuorvelAudioProcessorEditor::flashButton (juce::Component* button, float strength)
{
    if (button == nullptr)
        return;

    buttonFlashOverlay.fillColour = flashWhite;
    buttonFlashOverlay.repaint();
    buttonFlashOverlay.setCornerRadius (buttonCornerRadius);

    if (auto* barButton = dynamic_cast<BarButton*> (button))
    {
        buttonFlashOverlay.setCornerRadius (barButton->cornerRadius);
        buttonFlashOverlay.roundTopLeft = barButton->roundTopLeft;
        buttonFlashOverlay.roundTopRight = barButton->roundTopRight;
        buttonFlashOverlay.roundBottomLeft = barButton->roundBottomLeft;
        buttonFlashOverlay.roundBottomRight = barButton->roundBottomRight;
        buttonFlashOverlay.repaint();
    }

    auto* parent = button->getParentComponent() != nullptr ? button->getParentComponent() : this;

    if (buttonFlashOverlay.getParentComponent() != parent)
    {
        if (auto* oldParent = buttonFlashOverlay.getParentComponent())
            oldParent->removeChildComponent (&buttonFlashOverlay);

        parent->addAndMakeVisible (buttonFlashOverlay);
    }

    buttonFlashOverlay.setBounds (button->getBounds());
    buttonFlashOverlay.toFront (false);
    buttonFlashOverlay.flash (flashFadeInMs, flashFadeOutMs, strength, 1);
    updateZOrder();
}

void HalQuorvelAudioProcessorEditor::flashSlotResult (unsigned int slot)
{
    auto* button = slot == 0u   ? &slotAButton
                   : slot == 1u ? &slotBButton
                                : (getActiveSlot() == 0 ? &slotBButton : &slotAButton);

    buttonFlashOverlay.fillColour = slotFlashRed;
    buttonFlashOverlay.repaint();
    buttonFlashOverlay.setCornerRadius (button->cornerRadius);
    buttonFlashOverlay.roundTopLeft = button->roundTopLeft;
    buttonFlashOverlay.roundTopRight = button->roundTopRight;
    buttonFlashOverlay.roundBottomLeft = button->roundBottomLeft;
    buttonFlashOverlay.roundBottomRight = button->roundBottomRight;
    buttonFlashOverlay.repaint();

    if (buttonFlashOverlay.getParentComponent() != this)
    {
        if (auto* oldParent = buttonFlashOverlay.getParentComponent())
            oldParent->removeChildComponent (&buttonFlashOverlay);

        addAndMakeVisible (buttonFlashOverlay);
    }

    buttonFlashOverlay.setBounds (button->getBounds());
    buttonFlashOverlay.toFront (false);
    buttonFlashOverlay.flash (flashFadeInMs, flashFadeOutMs, slotFlashStrength, 2);
    updateZOrder();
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
