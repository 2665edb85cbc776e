/*
 * Implements the knob's value readout, drag sensitivity and inline value entry. A press shows the
 * readout at full opacity with the timer stopped. A release starts a 1.5 s hold, after which
 * timerCallback switches itself to 33 ms ticks that fade readoutAlpha to zero over 0.5 s. A
 * double-click adds an InlineEditLabel child, opens its text field, and wires Return to
 * commitInlineEdit and every close to finishInlineEdit. The label is deleted either at once by
 * closeInlineEditor or on a later message-loop turn queued by finishInlineEdit. While the field is
 * open, the editing flag keeps the readout from being drawn.
 */
#include "ui/InteractiveSlider.h"

#include "ui/EmbeddedTypefaces.h"

#include <cmath>

namespace
{
// The hold runs as one timer period; the fade then reuses the same timer at the tick rate, and
// readoutFading tells the two phases apart.
constexpr int readoutHoldMs = 1500;
constexpr int readoutFadeTickMs = 33;
constexpr float readoutFadeMs = 500.0f;
} // namespace

//==============================================================================
InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::InlineConfirmTextEditor() : juce::TextEditor ({}, 0) {}

InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::~InlineConfirmTextEditor()
{
    // The handler refers to the slider; drop it before the text editor part goes.
    onConfirm = nullptr;
}

// With no handler set, Return falls back to the plain TextEditor behaviour.
void InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::returnPressed()
{
    if (onConfirm)
        onConfirm();
    else
        juce::TextEditor::returnPressed();
}

// The colour and font are kept so that createEditorComponent can style each text field it makes.
InteractiveSlider::InlineEditLabel::InlineEditLabel (juce::Colour editTextColour, const juce::Font& editFont) :
    juce::Label ({}, {}), textColour (editTextColour), font (editFont)
{
}

InteractiveSlider::InlineEditLabel::~InlineEditLabel() = default;

// Label::showEditor calls this to make its field, so every field of this label is an
// InlineConfirmTextEditor, which mouseDoubleClick relies on when it casts.
juce::TextEditor* InteractiveSlider::InlineEditLabel::createEditorComponent()
{
    auto* textEditor = new InlineConfirmTextEditor();
    textEditor->setOpaque (false);

    // Background, outlines and selection highlight are cleared so that the knob stays visible
    // behind the typed text.
    for (const auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                          juce::TextEditor::focusedOutlineColourId, juce::TextEditor::highlightColourId})
        textEditor->setColour (id, juce::Colours::transparentBlack);

    // The ids come from two different classes, so they are cast to int to form one initializer
    // list.
    for (const auto id : {(int) juce::TextEditor::textColourId, (int) juce::TextEditor::highlightedTextColourId,
                          (int) juce::CaretComponent::caretColourId})
        textEditor->setColour (id, textColour);

    textEditor->setJustification (juce::Justification::centred);
    textEditor->setFont (font);
    textEditor->setReturnKeyStartsNewLine (false);
    textEditor->setSelectAllWhenFocused (false);
    textEditor->setScrollbarsShown (false);
    textEditor->setBorder (juce::BorderSize<int> (0));
    textEditor->setCaretVisible (true);
    return textEditor;
}

//==============================================================================
InteractiveSlider::InteractiveSlider() { setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0); }

// The timer is stopped first so no callback reaches a half-destroyed slider, and an open label is
// deleted without running its hide handler.
InteractiveSlider::~InteractiveSlider()
{
    stopTimer();
    closeInlineEditor();
}

juce::Font InteractiveSlider::getReadoutFont() const
{
    // Any knob_type other than "black" or "white", including a missing property, falls through to
    // Jost.
    const auto knobType = getProperties()["knob_type"].toString();

    if (knobType == "black" || knobType == "white")
        return getMontserratMediumFont (readoutFontHeight);

    return getJostFont (readoutFontHeight);
}

// The readout stays up because no hold timer is started here.
void InteractiveSlider::resetReadout()
{
    stopTimer();
    readoutFading = false;
    readoutAlpha = 1.0f;
    repaint();
}

void InteractiveSlider::closeInlineEditor()
{
    // Deleting goes through the SafePointer, so a label already deleted, or already handed over by
    // finishInlineEdit (which clears inlineEditor first), is not deleted twice.
    if (auto* label = inlineEditor.getComponent())
    {
        // Closing from here must not run the hide handler, which would set values and timers.
        label->onEditorHide = nullptr;
        label->setEditable (false, false, false);
        removeChildComponent (label);
        inlineEditor = nullptr;
        delete label;
    }

    // The editing flag is cleared and the readout shown again even when no label was left to
    // delete.
    if (editing)
    {
        editing = false;
        resetReadout();
    }
}

//==============================================================================
void InteractiveSlider::updateDragSensitivity (const juce::MouseEvent& e)
{
    // This runs on every press and drag, so pressing or releasing Shift mid-drag switches between
    // 500 and 4000 pixels for the full range.
    setMouseDragSensitivity (e.mods.isShiftDown() ? fineDragPixels : normalDragPixels);
}

void InteractiveSlider::mouseDown (const juce::MouseEvent& e)
{
    updateDragSensitivity (e);
    juce::Slider::mouseDown (e);

    // The readout is held at full opacity for the whole press: any pending hold or fade is
    // cancelled.
    stopTimer();
    readoutFading = false;
    readoutAlpha = 1.0f;
    repaint();
}

void InteractiveSlider::mouseDrag (const juce::MouseEvent& e)
{
    updateDragSensitivity (e);

    // A disabled knob still updates the sensitivity but does not move.
    if (isEnabled())
        juce::Slider::mouseDrag (e);
}

void InteractiveSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);

    // Restarting from the hold phase means a second release during a fade brings the readout back
    // for another 1.5 s.
    stopTimer();
    readoutFading = false;
    startTimer (readoutHoldMs);
}

void InteractiveSlider::timerCallback()
{
    // The first callback ends the hold; it records when the fade starts and shortens the timer
    // period to the fade tick.
    if (!readoutFading)
    {
        readoutFading = true;
        readoutFadeStartMs = juce::Time::getMillisecondCounter();
        startTimer (readoutFadeTickMs);
        return;
    }

    // The subtraction is done on uint32 before the cast, so the counter wrapping around still
    // gives the right elapsed time. Example: 250 ms into the fade, the alpha is 1 - 250 / 500 =
    // 0.5.
    const auto elapsedMs = (float) (juce::Time::getMillisecondCounter() - readoutFadeStartMs);
    readoutAlpha = juce::jlimit (0.0f, 1.0f, 1.0f - elapsedMs / readoutFadeMs);
    repaint();

    // The last tick pins the alpha to exactly zero, so paint stops drawing the text.
    if (elapsedMs >= readoutFadeMs)
    {
        stopTimer();
        readoutAlpha = 0.0f;
        repaint();
    }
}

void InteractiveSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    if (editing || readoutAlpha <= 0.0f)
        return;

    auto colour = findColour (juce::Slider::textBoxTextColourId);
    // The readout alpha scales the colour's own alpha. Example: alpha 200 at readoutAlpha 0.5
    // gives 100.
    colour = colour.withAlpha ((juce::uint8) juce::jmin (juce::roundToInt (colour.getAlpha() * readoutAlpha), 255));

    g.setColour (colour);
    g.setFont (getReadoutFont());
    // The text comes from getTextFromValue, so it shows OFF, suffixes and rounding exactly as the
    // value texts define them.
    g.drawText (getTextFromValue (getValue()), getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
void InteractiveSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // A second double-click while the field is open is ignored, so two labels are never created.
    if (editing)
        return;

    closeInlineEditor();
    editing = true;
    readoutAlpha = 0.0f;
    repaint();

    // editStartValue and editCommitted are reset on every opening; finishInlineEdit reads them to
    // decide whether to restore the value.
    editStartValue = getValue();
    editCommitted = false;

    const auto font = getReadoutFont();
    auto* label = new InlineEditLabel (findColour (juce::Slider::textBoxTextColourId), font);
    label->setVisible (true);
    addChildComponent (label);
    inlineEditor = label;

    // The label is one font height plus 2 pixels tall, centred vertically. Example: an 18-pixel
    // font on a 60-pixel knob gives height 20 at y = 20.
    const auto labelHeight = juce::roundToInt (font.getHeight()) + 2;
    label->setBounds (0, juce::jmax ((getHeight() - labelHeight) / 2, 0), getWidth(), labelHeight);

    label->setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, label->textColour);
    label->setJustificationType (juce::Justification::centred);
    label->setFont (label->font);
    label->setText ({}, juce::dontSendNotification);
    label->setEditable (true, true, true);

    label->showEditor();

    // inlineEditor is a SafePointer, so it reads null if the label was deleted while showEditor
    // ran; label must not be touched then.
    if (inlineEditor == nullptr)
        return;

    if (auto* textEditor = dynamic_cast<InlineEditLabel::InlineConfirmTextEditor*> (label->getCurrentTextEditor()))
    {
        textEditor->grabKeyboardFocus();
        textEditor->setCaretPosition (0);
        textEditor->setBorder (juce::BorderSize<int> (0));
        textEditor->setJustification (juce::Justification::centred);
        // The top indent centres the text line in the label. Example: label 20, font 18 gives an
        // indent of 1.
        textEditor->setIndents (
            0, juce::jmax ((int) std::round (((float) labelHeight - textEditor->getFont().getHeight()) / 2.0f), 0));

        // The handler captures raw pointers; the text field's destructor clears onConfirm, so the
        // handler never outlives it.
        textEditor->onConfirm = [this, label, textEditor] { commitInlineEdit (*label, *textEditor); };
    }

    // Set last, so that nothing done while the editor was being set up runs the hide handler; it
    // runs on Return (after the commit) and on Escape or loss of focus.
    label->onEditorHide = [this, label] { finishInlineEdit (*label); };
}

void InteractiveSlider::commitInlineEdit (InlineEditLabel& label, juce::TextEditor& textEditor)
{
    const auto current = getValue();
    // getValueFromText returns the current value for empty or unreadable text, so such an entry
    // changes nothing.
    const auto typed = getValueFromText (textEditor.getText().trim());

    if (typed != current)
        setValue (typed, juce::sendNotificationAsync);

    // Marking the commit stops finishInlineEdit from restoring editStartValue when the editor
    // hides.
    editCommitted = true;

    // Return arrives from inside the text editor's own key handling, and hiding destroys that text
    // editor: hide on a later turn of the message loop, when nothing of it is running any more.
    juce::MessageManager::callAsync (
        [safeLabel = juce::Component::SafePointer<InlineEditLabel> (&label)]
        {
            if (safeLabel != nullptr)
                safeLabel->hideEditor (true);
        });
}

void InteractiveSlider::finishInlineEdit (InlineEditLabel& label)
{
    // Escape, a click elsewhere or losing focus reach here without a commit, so the value from
    // when the field opened is restored.
    if (!editCommitted)
        setValue (editStartValue, juce::sendNotificationAsync);

    stopTimer();
    // Clearing inlineEditor first keeps closeInlineEditor from deleting this label again while its
    // deletion is already queued.
    inlineEditor = nullptr;
    removeChildComponent (&label);

    editing = false;
    readoutFading = false;
    readoutAlpha = 1.0f;
    repaint();
    // After the field closes the readout shows the final value for the usual 1.5 s hold before
    // fading.
    startTimer (readoutHoldMs);

    // This handler belongs to the label, and JUCE's hideEditor is still running on it: the label
    // is destroyed on a later turn of the message loop, after both have returned.
    // Should the message loop be gone already, the label is left undeleted rather than deleted here.
    juce::MessageManager::callAsync ([closingLabel = &label] { delete closingLabel; });
}
