/*
 * Turns key presses into editor commands and carries them out. InfoKeyListener::keyPressed passes
 * a key on when there is no live editor, a text field has focus or shortcuts are off; otherwise it
 * maps the key through commandForKey and hands any non-zero code to handleCommandMessage.
 * handleCommandMessage uses the same processor calls, parameters and refreshers as the buttons.
 * Opening either panel fades the other out, and every panel change ends with updateZOrder.
 */
#include "editor/EditorCommand.h"
#include "editor/HalQuorvelAudioProcessorEditor.h"

#include "engine/ParameterIds.h"

// Keyboard shortcuts become EditorCommand codes, which handleCommandMessage carries out; the
// extra-controls and developer panels share one place, so opening one by key closes the other.

void HalQuorvelAudioProcessorEditor::handleCommandMessage (int commandId)
{
    // Any int is cast here; a code outside the enum reaches default and does nothing.
    switch (static_cast<EditorCommand> (commandId))
    {
        case EditorCommand::toggleExtraPanel:
        {
            // Read before the toggle flips it, because the branches below act on the old state.
            const auto wasOpen = extraPanelButton.getToggleState();

            // Runs everything a click on "+" runs: the flash, then the button's own click action.
            extraPanelButton.setToggleState (!wasOpen, juce::sendNotificationSync);
            extraPanelButton.setTextAnimated (wasOpen ? "+" : "-");

            if (wasOpen)
            {
                panelAnimator.fadeOut (&extraPanel, panelFadeMs);
            }
            else
            {
                // The developer panel fades out before the extra panel fades in.
                if (developerPanel.isVisible())
                    panelAnimator.fadeOut (&developerPanel, panelFadeMs);

                // The panel is raised and made visible before its fade-in starts.
                extraPanel.toFront (false);
                extraPanel.setVisible (true);
                panelAnimator.fadeIn (&extraPanel, panelFadeMs);
            }

            // Restacks so the fixed order still holds after toFront moved the panel.
            updateZOrder();
            break;
        }

        case EditorCommand::toggleAB:
        {
            // Read once, so the opposite slot is selected; the slot lights and the preset display
            // are then refreshed from the processor.
            const auto wasA = audioProcessor.isStateA.load();

            if (wasA)
                audioProcessor.selectSlotB();
            else
                audioProcessor.selectSlotA();

            refreshSlotButtons();
            refreshPresetDisplay();
            break;
        }

        case EditorCommand::toggleBypass:
            // If the bypass parameter is missing, the key does nothing.
            if (auto* bypass = audioProcessor.parameterState.getParameter (ParameterIds::bypassOn))
            {
                bypass->beginChangeGesture();
                // A normalised value below 0.5 counts as off, so off becomes 1 and on becomes 0.
                // Wrapping the change in one gesture makes the host record it as one change.
                bypass->setValueNotifyingHost (bypass->getValue() < 0.5f ? 1.0f : 0.0f);
                bypass->endChangeGesture();
            }
            break;

        case EditorCommand::copyActiveSlotToOther:
        {
            const auto from = getActiveSlot();
            // The other slot: from 0 gives 1, and from 1 gives 0.
            const auto to = 1 - from;

            if (audioProcessor.copySlot (from, to))
            {
                // The target slot's state was replaced, so the editor refreshes for it before it
                // flashes.
                onSlotStateReplaced (to);
                flashSlotResult ((unsigned int) to);
            }
            else
            {
                // Any value other than 0 and 1 picks the inactive slot: the target flashes anyway.
                flashSlotResult ((unsigned int) -1);
            }
            break;
        }

        case EditorCommand::togglePresetMenu:
            togglePresetMenu();
            break;

        case EditorCommand::nextPreset:
            // Goes through buttonClicked, so the key takes the same path as a click on the button.
            buttonClicked (&nextPresetButton);
            break;

        case EditorCommand::previousPreset:
            buttonClicked (&prevPresetButton);
            break;

        case EditorCommand::cycleCleanMode:
            // Steps 0 to 1, 1 to 2 and 2 back to 0, then shows the new mode on the button at once.
            cycleChoiceParameter (audioProcessor.parameterState, ParameterIds::cleanMode);
            refreshCleanModeButton();
            break;

        case EditorCommand::toggleDeveloperPanel:
            toggleDeveloperPanel();
            break;

        default:
            break;
    }
}

void HalQuorvelAudioProcessorEditor::onExtraPanelButtonClicked()
{
    // Follows the toggle state the button already holds: on shows and fades the panel in, off
    // fades it out.
    const auto on = extraPanelButton.getToggleState();
    extraPanelButton.setTextAnimated (on ? "-" : "+");

    if (on)
    {
        extraPanel.toFront (false);
        extraPanel.setVisible (true);
        panelAnimator.fadeIn (&extraPanel, panelFadeMs);
    }
    else
    {
        panelAnimator.fadeOut (&extraPanel, panelFadeMs);
    }

    updateZOrder();
}

void HalQuorvelAudioProcessorEditor::toggleDeveloperPanel()
{
    // A visible developer panel closes; otherwise it opens, closing the extra panel first.
    if (developerPanel.isVisible())
    {
        panelAnimator.fadeOut (&developerPanel, panelFadeMs);
        updateZOrder();
        return;
    }

    if (extraPanel.isVisible())
    {
        panelAnimator.fadeOut (&extraPanel, panelFadeMs);
        // The button is reset without a notification, so its click action does not run; its text
        // returns to "+" without animation.
        extraPanelButton.setToggleState (false, juce::dontSendNotification);
        extraPanelButton.setText ("+");
    }

    // The V3 controls are refreshed before the panel shows.
    refreshV3Controls();
    developerPanel.toFront (false);
    developerPanel.setVisible (true);
    panelAnimator.fadeIn (&developerPanel, panelFadeMs);
    updateZOrder();
}

void HalQuorvelAudioProcessorEditor::refreshShortcutsButton()
{
    const auto on = areShortcutsEnabled();
    shortcutsButton.setToggleState (on, juce::dontSendNotification);
    applyColourSet (shortcutsButton, toggleColours (on));
}

bool HalQuorvelAudioProcessorEditor::areShortcutsEnabled() const { return audioProcessor.uiShortcutsEnabled.load(); }

bool HalQuorvelAudioProcessorEditor::isTextFieldFocused()
{
    // Walks from the focused component up through its parents. A TextEditor anywhere in that chain
    // counts, so focus on a child of a text field also blocks shortcuts.
    for (auto* component = juce::Component::getCurrentlyFocusedComponent(); component != nullptr;
         component = component->getParentComponent())
        if (dynamic_cast<juce::TextEditor*> (component) != nullptr)
            return true;

    return false;
}

//==============================================================================
HalQuorvelAudioProcessorEditor::InfoKeyListener::InfoKeyListener (HalQuorvelAudioProcessorEditor& editorToCommand) :
    editor (&editorToCommand)
{
}

HalQuorvelAudioProcessorEditor::InfoKeyListener::~InfoKeyListener() { editor = nullptr; }

int HalQuorvelAudioProcessorEditor::InfoKeyListener::commandForKey (const juce::KeyPress& key)
{
    // Letters match case-insensitively, so 'i' and 'I' both toggle the extra panel. Letters are
    // checked before modifiers.
    switch (juce::CharacterFunctions::toUpperCase (key.getTextCharacter()))
    {
        case 'I':
            return (int) EditorCommand::toggleExtraPanel;
        case 'A':
            return (int) EditorCommand::toggleAB;
        case 'B':
            return (int) EditorCommand::toggleBypass;
        case 'C':
            return (int) EditorCommand::copyActiveSlotToOther;
        case 'G':
            return (int) EditorCommand::toggleDeveloperPanel;
        case 'P':
            return (int) EditorCommand::togglePresetMenu;
        case 'M':
            return (int) EditorCommand::cycleCleanMode;
        default:
            break;
    }

    // Only Shift with the right or left arrow browses presets. Any other key returns 0, which
    // keyPressed treats as not handled.
    if (key.getModifiers().isShiftDown())
    {
        if (key.getKeyCode() == juce::KeyPress::rightKey)
            return (int) EditorCommand::nextPreset;

        if (key.getKeyCode() == juce::KeyPress::leftKey)
            return (int) EditorCommand::previousPreset;
    }

    return 0;
}

bool HalQuorvelAudioProcessorEditor::InfoKeyListener::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Null once the editor is gone, and then every key passes on.
    auto* target = editor.getComponent();

    // Typing into a text field (a dialog's name field, a knob's value entry) is never a shortcut.
    if (target == nullptr || isTextFieldFocused() || !target->areShortcutsEnabled())
        return false;

    const auto command = commandForKey (key);

    if (command == 0)
        return false;

    // Returning true consumes the key; returning false lets other listeners see it.
    target->handleCommandMessage (command);
    return true;
}
