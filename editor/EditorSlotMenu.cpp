#include "editor/HalQuorvelAudioProcessorEditor.h"

#include "editor/HalStateMenu.h"
#include "editor/StateClipboard.h"
#include "state/ParameterStateTree.h"

// The A/B slot menu that a right click on "A" or "B" opens, the slot clipboard behind its "Copy
// state" and "Paste state", and the flashes by which the editor confirms that a button acted.

namespace
{
constexpr float defaultFlashCornerRadius = 12.0f;
constexpr int flashFadeInMs = 60;
constexpr int flashFadeOutMs = 260;
constexpr float slotResultFlashStrength = 0.4f;
constexpr int slotResultFlashCycles = 2;
constexpr float copyStateFlashStrength = 0.3f;
constexpr float pasteStateFlashStrength = 0.35f;
constexpr float resetFlashStrength = 0.3f;
constexpr int menuLiftPx = 12;
constexpr int menuFadeInMs = 150;
const juce::Colour flashWhite{0xFFFFFFFF};
const juce::Colour slotResultRed{0xFFB84444};
const char* const fallbackPresetKey = "Factory/Default";

void copyCornersOf (const BarButton& button, EphemeralOverlay& overlay)
{
    overlay.roundTopLeft = button.roundTopLeft;
    overlay.roundTopRight = button.roundTopRight;
    overlay.roundBottomLeft = button.roundBottomLeft;
    overlay.roundBottomRight = button.roundBottomRight;
}

/** Lays the overlay over button, as a sibling on top of it, and starts the flash. */
void flashOver (EphemeralOverlay& overlay, juce::Component& button, juce::Component& fallbackParent, float strength,
                int cycles)
{
    auto* parent = button.getParentComponent() != nullptr ? button.getParentComponent() : &fallbackParent;

    if (overlay.getParentComponent() != parent)
    {
        if (auto* oldParent = overlay.getParentComponent())
            oldParent->removeChildComponent (&overlay);

        parent->addAndMakeVisible (overlay);
    }

    overlay.setBounds (button.getBounds());
    overlay.toFront (false);
    overlay.flash (flashFadeInMs, flashFadeOutMs, strength, cycles);
}
} // namespace

//==============================================================================
void HalQuorvelAudioProcessorEditor::showStateMenu (int slot, juce::Component* sourceButton)
{
    if (isShuttingDown)
        return;

    slot = juce::jlimit (0, 1, slot);

    // Also a menu that JUCE has hidden but not yet deleted lets go of the editor here, so that no
    // callout outlives the editor while still holding it as a listener.
    if (stateMenuCallout != nullptr)
        closeStateMenu();

    if (auto* presetCallout = presetMenuCallout.getComponent())
        presetCallout->dismiss();

    juce::MemoryBlock clipboardBlock;

    {
        auto& clipboard = stateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        clipboardBlock = clipboard.stateBlock;
    }

    const auto pasteEnabled =
        StateClipboard::isPastable (clipboardBlock, StateTree::getTreeType());

    const juce::Component::SafePointer<HalQuorvelAudioProcessorEditor> safeEditor (this);
    const auto other = 1 - slot;

    auto copyToOther = [safeEditor, slot, other]
    {
        if (auto* editor = safeEditor.getComponent())
        {
            if (editor->audioProcessor.copySlot (slot, other))
            {
                editor->onSlotStateReplaced (other);
                editor->flashSlotResult ((unsigned int) other);
            }
        }
    };

    auto copyState = [safeEditor, slot]
    {
        if (auto* editor = safeEditor.getComponent())
            if (editor->copySlotToClipboard (slot))
                editor->flashButton (slot == 0 ? &editor->slotAButton : &editor->slotBButton, copyStateFlashStrength);
    };

    auto pasteState = [safeEditor, slot]
    {
        if (auto* editor = safeEditor.getComponent())
            if (editor->pasteSlotFromClipboard (slot))
                editor->flashButton (slot == 0 ? &editor->slotAButton : &editor->slotBButton, pasteStateFlashStrength);
    };

    auto reset = [safeEditor, slot]
    {
        if (auto* editor = safeEditor.getComponent())
        {
            if (editor->audioProcessor.resetSlotToDefault (slot))
            {
                if (slot == editor->getActiveSlot())
                    editor->refreshPresetDisplay();

                editor->updateZOrder();
                editor->repaint();
                editor->flashButton (slot == 0 ? &editor->slotAButton : &editor->slotBButton, resetFlashStrength);
            }
        }
    };

    auto menu = std::make_unique<HalStateMenu> (slot == 0 ? "Copy A to B" : "Copy B to A", pasteEnabled,
                                                std::move (copyToOther), std::move (copyState), std::move (pasteState),
                                                std::move (reset));
    menu->setSize (HalStateMenu::menuWidth, HalStateMenu::menuHeight);

    auto* anchor = sourceButton != nullptr ? sourceButton
                                           : static_cast<juce::Component*> (slot == 0 ? &slotAButton : &slotBButton);
    const auto area = getLocalArea (anchor, anchor->getLocalBounds()).translated (0, -menuLiftPx);

    // The callout owns the menu and is modal; JUCE deletes both once it is dismissed.
    auto& callout = juce::CallOutBox::launchAsynchronously (std::move (menu), area, this);

    if (calloutLookAndFeel != nullptr && &callout.getLookAndFeel() != calloutLookAndFeel.get())
        callout.setLookAndFeel (calloutLookAndFeel.get());

    callout.setArrowSize (0.0f);
    callout.addComponentListener (this);
    callout.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&callout, menuFadeInMs);

    stateMenuCallout = &callout;
    updateZOrder();

    // An open dialog stays above the menu and keeps the keyboard.
    if (openDialogCount.load() > 0)
        if (auto* host = currentDialogHost.getComponent())
            bringDialogHostToFront (*host);
}

void HalQuorvelAudioProcessorEditor::closeStateMenu()
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager != nullptr && messageManager->isThisTheMessageThread())
    {
        if (auto* callout = stateMenuCallout.getComponent())
        {
            juce::Desktop::getInstance().getAnimator().cancelAnimation (callout, true);
            callout->removeComponentListener (this);

            // The look-and-feel belongs to the editor, which may go before JUCE deletes the callout.
            callout->setLookAndFeel (nullptr);
            callout->dismiss();
        }
    }

    stateMenuCallout = nullptr;
}

//==============================================================================
bool HalQuorvelAudioProcessorEditor::copySlotToClipboard (int slot)
{
    slot = juce::jlimit (0, 1, slot);

    // Read in one step, so a host restore cannot mix one slot's block with another's metadata.
    HalQuorvelAudioProcessor::SlotContents contents;

    if (!audioProcessor.getSlotContents (slot, contents))
        return false;

    auto& clipboard = stateClipboard();
    const juce::ScopedLock lock (clipboard.lock);

    clipboard.stateBlock = contents.block;
    clipboard.presetKey = contents.presetKey;
    clipboard.dirty = contents.dirty;
    clipboard.baselineValid = contents.baselineValid;
    clipboard.baseline = contents.baseline;
    return true;
}

bool HalQuorvelAudioProcessorEditor::pasteSlotFromClipboard (int slot)
{
    slot = juce::jlimit (0, 1, slot);

    HalQuorvelAudioProcessor::SlotContents contents;

    {
        auto& clipboard = stateClipboard();
        const juce::ScopedLock lock (clipboard.lock);
        contents.block = clipboard.stateBlock;
        contents.presetKey = clipboard.presetKey.isEmpty() ? juce::String (fallbackPresetKey) : clipboard.presetKey;
        contents.dirty = clipboard.dirty;
        contents.baselineValid = clipboard.baselineValid;
        contents.baseline = clipboard.baseline;
    }

    // The processor is called only after the lock is released, so no editor of another instance
    // waits on the clipboard while this one applies a whole state and notifies its listeners.
    if (!StateClipboard::isPastable (contents.block, StateTree::getTreeType()))
        return false;

    // Block and metadata go in as one slot operation, which a host save or restore cannot split.
    if (!audioProcessor.setSlotContents (slot, contents))
        return false;

    onSlotStateReplaced (slot);
    return true;
}

void HalQuorvelAudioProcessorEditor::onSlotStateReplaced (int slot)
{
    if (juce::jlimit (0, 1, slot) == getActiveSlot())
        refreshPresetDisplay();

    updateZOrder();
    repaint();
}

//==============================================================================
void HalQuorvelAudioProcessorEditor::flashButton (juce::Component* button, float strength)
{
    if (button == nullptr)
        return;

    buttonFlashOverlay.fillColour = flashWhite;
    buttonFlashOverlay.repaint();
    buttonFlashOverlay.setCornerRadius (defaultFlashCornerRadius);

    if (auto* barButton = dynamic_cast<BarButton*> (button))
    {
        buttonFlashOverlay.setCornerRadius (barButton->cornerRadius);
        copyCornersOf (*barButton, buttonFlashOverlay);
        buttonFlashOverlay.repaint();
    }

    flashOver (buttonFlashOverlay, *button, *this, strength, 1);
    updateZOrder();
}

void HalQuorvelAudioProcessorEditor::flashSlotResult (unsigned int slot)
{
    // Any value other than 0 and 1 stands for "the other slot", the target of a copy.
    auto& button = slot == 0u   ? slotAButton
                   : slot == 1u ? slotBButton
                                : (getActiveSlot() == 0 ? slotBButton : slotAButton);

    buttonFlashOverlay.fillColour = slotResultRed;
    buttonFlashOverlay.repaint();
    buttonFlashOverlay.setCornerRadius (button.cornerRadius);
    copyCornersOf (button, buttonFlashOverlay);
    buttonFlashOverlay.repaint();

    flashOver (buttonFlashOverlay, button, *this, slotResultFlashStrength, slotResultFlashCycles);
    updateZOrder();
}
