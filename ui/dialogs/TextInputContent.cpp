/*
 * Builds the text-input dialog content: the shared labels, a styled one-line field, and CONFIRM
 * and CANCEL buttons. Return in the field goes through onConfirm to onSubmit.
 * layoutHeaderAndButtons places the header row and the two-button row, and subclasses reuse it
 * when their resized lays out the message and field differently.
 */
#include "ui/dialogs/TextInputContent.h"

#include "ui/EmbeddedTypefaces.h"
#include "ui/dialogs/DialogParts.h"

namespace HalDialog
{
namespace
{
void styleTextField (juce::TextEditor& field, const juce::String& initialText)
{
    field.setMultiLine (false, false);
    field.setReturnKeyStartsNewLine (false);
    field.setFont (getMontserratMediumFont (dialogFontHeight));

    // Colours first: the text takes the text colour when it is inserted.
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xFF2D2D2D));
    field.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    field.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    field.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x42D368AC));
    field.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    field.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xFFD368AC));
    field.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0x80FFFFFF));
    field.setColour (juce::ScrollBar::trackColourId, juce::Colour (0xFF383838));

    // Passing false means setting the starting text sends no change notification.
    field.setText (initialText, false);
    field.setJustification (juce::Justification::centred);
}
} // namespace

TextInputContent::TextInputContent (const juce::String& title, const juce::String& message,
                                    const juce::String& initialText) :
    confirmButton ("CONFIRM", getMontserratMediumFont (dialogFontHeight)),
    cancelButton ("CANCEL", getMontserratMediumFont (dialogFontHeight))
{
    addDialogLabels (*this, headerLabel, titleLabel, messageLabel, title, message);

    addAndMakeVisible (textEditor);
    styleTextField (textEditor, initialText);

    addDialogButton (*this, confirmButton, "CONFIRM");
    addDialogButton (*this, cancelButton, "CANCEL");

    // The field is a member, so this lambda cannot outlive the content it captures; with no
    // onSubmit, Return in the field does nothing more, since the default handling is skipped.
    textEditor.onConfirm = [this]
    {
        if (onSubmit != nullptr)
            onSubmit();
    };

    setSize (defaultWidth, defaultHeight);
}

TextInputContent::~TextInputContent() = default;

void TextInputContent::layoutHeaderAndButtons (int headerHeight)
{
    const auto w = getWidth();
    layoutHeaderRow (headerLabel, titleLabel, w, headerHeight);

    // Both buttons are always placed: at 640 wide, x0 = (640 - 276) / 2 = 182 and cancel sits at
    // 330, both at a top of height - 44.
    const auto x0 = (w - dialogButtonRowWidth) / 2;
    const auto buttonY = getHeight() - dialogButtonBottomOffset;
    confirmButton.setBounds (x0, buttonY, dialogButtonWidth, dialogButtonHeight);
    cancelButton.setBounds (x0 + dialogButtonStep, buttonY, dialogButtonWidth, dialogButtonHeight);
}

void TextInputContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto headerHeight = juce::jmin (h, 48);
    layoutHeaderAndButtons (headerHeight);

    const auto rest = h - headerHeight;
    const auto messageBand = juce::jmin (rest, 40);
    messageLabel.setBounds (12, headerHeight + 6, juce::jmax (0, w - 24), juce::jmax (0, messageBand - 12));

    // The h - 160 bound keeps the field clear of the buttons: when it is the smaller value, the
    // field ends at h - 78, 34 pixels above their top at h - 44. At h 300, the message band is 40
    // and the field sits at y 94, 128 high.
    const auto editBand = juce::jmin (rest - messageBand, h - 160);
    textEditor.setBounds (24, headerHeight + 6 + messageBand, juce::jmax (0, w - 48), juce::jmax (0, editBand - 12));
}
} // namespace HalDialog
