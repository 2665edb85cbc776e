#include "editor/HalQuorvelAudioProcessorEditor.h"

// The editor's entry points into the features that are still to come: the logo panel's
// auto-close and the A/B slot menu.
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
// Logo panel

HalQuorvelAudioProcessorEditor::LogoPanelAutoCloseMouseListener::LogoPanelAutoCloseMouseListener (
    HalQuorvelAudioProcessorEditor& editorToWatch) :
    editor (&editorToWatch)
{
}

void HalQuorvelAudioProcessorEditor::LogoPanelAutoCloseMouseListener::mouseDown (const juce::MouseEvent&)
{
    // Placeholder: the logo panel stays open until the logo is clicked again.
    juce::ignoreUnused (editor);
}

void HalQuorvelAudioProcessorEditor::toggleLogoPanel()
{
    if (!logoPanel.isVisible())
    {
        logoPanel.toFront (false);
        logoPanel.setVisible (true);
        panelAnimator.fadeIn (&logoPanel, panelFadeMs);
    }
    else
    {
        panelAnimator.fadeOut (&logoPanel, panelFadeMs);
    }

    updateZOrder();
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
