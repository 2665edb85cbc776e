/*
 * Copies state from the parameters and the processor onto the editor's controls, and keeps the
 * children in a fixed stacking order. getChoiceIndex reads the three-way choice parameters and
 * clamps them to 0..2, so the text tables and modeColours can be indexed directly.
 * cycleChoiceParameter steps such a parameter inside one host gesture. Each refresher reads its
 * source, sets the text, then applies a ColourSet through applyColourSet. updateZOrder restacks
 * from back to front, with any open dialog host last.
 */
#include "editor/HalQuorvelAudioProcessorEditor.h"

#include "engine/ParameterIds.h"

// The controls show state that lives in the parameters and the processor: these refreshers carry
// it onto the controls, and updateZOrder keeps the children in their fixed stacking order.

namespace
{
// Indexed by getChoiceIndex's clamped 0..2 result, so each table needs exactly three entries.
const juce::String cleanModeTexts[] = {"QUOR", "QUORTER", "CLEAN"};
const juce::String clipModeTexts[] = {"OFF", "SAFE", "AGGRO"};
} // namespace

int HalQuorvelAudioProcessorEditor::getChoiceIndex (juce::AudioProcessorValueTreeState& state,
                                                    const juce::String& parameterID)
{
    auto* parameter = state.getParameter (parameterID);

    // A missing parameter reads as index 0.
    if (parameter == nullptr)
        return 0;

    int index = 0;

    // A choice parameter gives its index directly. Other types are denormalised and rounded: for a
    // range of 0 to 2, a normalised 0.74 becomes 1.48 and rounds to 1.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        index = choice->getIndex();
    else
        index = juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue()));

    // Clamped, so callers can index three-entry tables whatever the parameter's range.
    return juce::jlimit (0, 2, index);
}

int HalQuorvelAudioProcessorEditor::cycleChoiceParameter (juce::AudioProcessorValueTreeState& state,
                                                          const juce::String& parameterID)
{
    // Wraps after 2: 0 becomes 1, 1 becomes 2, 2 becomes 0. The new index is returned even when
    // the parameter is missing.
    const auto next = (getChoiceIndex (state, parameterID) + 1) % 3;

    if (auto* parameter = state.getParameter (parameterID))
    {
        const auto normalised = parameter->convertTo0to1 ((float) juce::jlimit (0, 2, next));

        // One gesture, so the host records the step as one change.
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalised);
        parameter->endChangeGesture();
    }

    return next;
}

HalQuorvelAudioProcessorEditor::ColourSet HalQuorvelAudioProcessorEditor::modeColours (int index)
{
    // Index 0, and any index not matched, uses the same set as toggleColours (false); index 1 uses
    // the set of toggleColours (true); index 2 swaps index 1's background and text.
    switch (index)
    {
        case 1:
            return {juce::Colour (0xFFD368AC), juce::Colour (0xFFFFFFFF), juce::Colour (0xFFDC91C2)};
        case 2:
            return {juce::Colour (0xFFFFFFFF), juce::Colour (0xFFD368AC), juce::Colour (0xFFE0A2CB)};
        default:
            return {juce::Colour (0xFF2D2D2D), juce::Colour (0xFFFFFFFF), juce::Colour (0xFF4C4C4C)};
    }
}

HalQuorvelAudioProcessorEditor::ColourSet HalQuorvelAudioProcessorEditor::toggleColours (bool on)
{
    if (on)
        return {juce::Colour (0xFFD368AC), juce::Colour (0xFFFFFFFF), juce::Colour (0xFFDC91C2)};

    return {juce::Colour (0xFF2D2D2D), juce::Colour (0xFFFFFFFF), juce::Colour (0xFF4C4C4C)};
}

void HalQuorvelAudioProcessorEditor::applyColourSet (BarButton& button, const ColourSet& colours)
{
    // Background and text go into the button's fields; hover is stored as a component property
    // below.
    button.customBaseColour = colours.background;
    button.customTextColour = colours.text;
    button.useCustomColours = true;
    button.repaint();

    // Stored as a (signed) int holding the ARGB bits; the button reads the bits back.
    button.getProperties().set ("hoverARGB", (int) colours.hover.getARGB());
    button.repaint();
}

//==============================================================================
void HalQuorvelAudioProcessorEditor::refreshCleanModeVisuals (bool animate)
{
    const auto index = getChoiceIndex (audioProcessor.parameterState, ParameterIds::cleanMode);

    // With animate, the two background images fade toward their targets; otherwise their opacities
    // jump to 1 or 0. Index 0 hides both, 1 shows only the quorter image, 2 only the clean one.
    if (animate)
    {
        quorterBackground.fadeTo (index == 1);
        cleanBackground.fadeTo (index == 2);
    }
    else
    {
        quorterBackground.setImageOpacity (index == 1 ? 1.0f : 0.0f);
        cleanBackground.setImageOpacity (index == 2 ? 1.0f : 0.0f);
    }

    // cleanBackground goes to the back last, so it ends up behind quorterBackground.
    quorterBackground.toBack();
    cleanBackground.toBack();
}

void HalQuorvelAudioProcessorEditor::refreshCleanModeButton()
{
    const auto index = getChoiceIndex (audioProcessor.parameterState, ParameterIds::cleanMode);
    cleanModeButton.setButtonText (cleanModeTexts[index]);
    applyColourSet (cleanModeButton, modeColours (index));
}

void HalQuorvelAudioProcessorEditor::refreshClipModeButton()
{
    const auto index = getChoiceIndex (audioProcessor.parameterState, ParameterIds::clipMode);
    clipModeButton.setButtonText (clipModeTexts[index]);
    applyColourSet (clipModeButton, modeColours (index));
}

void HalQuorvelAudioProcessorEditor::refreshClarityButton()
{
    const auto clarity = isSwitchOn (ParameterIds::clarityOn);
    const auto autoGain = isSwitchOn (ParameterIds::autoGainOn);

    clarityButton.setButtonText (clarity ? "CLARITY" : "TILT");
    applyColourSet (clarityButton, toggleColours (clarity));
    applyColourSet (autoGainButton, toggleColours (autoGain));
}

void HalQuorvelAudioProcessorEditor::refreshSlotButtons()
{
    const auto slotA = audioProcessor.isStateA.load();
    // Exactly one slot light is active, chosen by isStateA.
    slotAButton.setActive (slotA);
    slotBButton.setActive (!slotA);
}

void HalQuorvelAudioProcessorEditor::refreshV3Controls()
{
    const auto enabled = audioProcessor.v3Enabled.load();

    v3Button.setButtonText (enabled ? "V3 ON" : "V3 OFF");
    applyColourSet (v3Button, toggleColours (enabled));
    // dontSendNotification keeps this update from calling the knob's listeners.
    v3AmountKnob.setValue ((double) audioProcessor.v3Amount.load(), juce::dontSendNotification);
}

//==============================================================================
void HalQuorvelAudioProcessorEditor::updateZOrder()
{
    // Back to front: the two backgrounds (clean deepest), the dim overlay, the visible panels, the
    // bar buttons, the logo hitbox, the flash overlays, the showing callouts, and the dialog host
    // last.
    quorterBackground.toBack();
    cleanBackground.toBack();

    // The dim and flash overlays are raised only while this editor is their parent.
    if (dimOverlay.getParentComponent() == this)
        dimOverlay.toFront (false);

    // Later entries end above earlier ones, so a visible logo panel sits over the other two
    // panels.
    for (auto* panel : {&extraPanel, &developerPanel, &logoPanel})
        if (panel->isVisible())
            panel->toFront (false);

    for (auto* button : {&prevPresetButton, &presetDisplayButton, &nextPresetButton, &slotAButton, &slotBButton,
                         &extraPanelButton, &bypassButton})
        button->toFront (false);

    logoPanelHitbox.toFront (false);

    for (auto* overlay : {&presetFlashOverlay, &buttonFlashOverlay})
        if (overlay->getParentComponent() == this)
            overlay->toFront (false);

    for (auto* callout : {presetMenuCallout.getComponent(), stateMenuCallout.getComponent()})
        if (callout != nullptr && callout->isShowing())
            callout->toFront (false);

    if (auto* host = currentDialogHost.getComponent())
    {
        // Resized on every restack, so the host keeps covering the whole editor after a resize.
        host->setBounds (0, 0, getWidth(), getHeight());
        bringDialogHostToFront (*host);
    }
}

void HalQuorvelAudioProcessorEditor::bringDialogHostToFront (juce::Component& host)
{
    host.toFront (false);

    // A restack must never take the keyboard from the dialog's own name field: the letters typed
    // there would turn into shortcuts.
    if (host.isShowing() && !host.hasKeyboardFocus (true))
        host.grabKeyboardFocus();
}
