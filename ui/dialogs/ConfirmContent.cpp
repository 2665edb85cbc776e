/*
 * Builds the confirm-or-notice dialog content from the shared label and button helpers, and hides
 * the cancel button when its text is empty. resized then centres either one button or two,
 * depending on that visibility.
 */
#include "ui/dialogs/ConfirmContent.h"

#include "ui/EmbeddedTypefaces.h"
#include "ui/dialogs/DialogParts.h"

namespace HalDialog
{
namespace
{
// Returns the fallback only for an empty text, so an empty confirm text becomes "OK"; a text made
// of spaces is kept as it is.
juce::String orDefault (const juce::String& text, const char* fallback)
{
    return text.isEmpty() ? juce::String (fallback) : text;
}
} // namespace

ConfirmContent::ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                                const juce::String& cancelText) :
    confirmButton (orDefault (confirmText, "OK"), getMontserratMediumFont (dialogFontHeight)),
    cancelButton (orDefault (cancelText, "CANCEL"), getMontserratMediumFont (dialogFontHeight))
{
    addDialogLabels (*this, headerLabel, titleLabel, messageLabel, title, message);
    addDialogButton (*this, confirmButton, confirmButton.getButtonText());
    addDialogButton (*this, cancelButton, cancelButton.getButtonText());

    // resized reads this visibility to choose the one-button row, so hiding the button is what
    // switches the layout.
    if (cancelText.isEmpty())
        cancelButton.setVisible (false);

    setSize (defaultWidth, defaultHeight);
}

ConfirmContent::~ConfirmContent() = default;

void ConfirmContent::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto headerHeight = juce::jmin (h, 40);

    layoutHeaderRow (headerLabel, titleLabel, w, headerHeight);
    // At the default 480 x 180, the header is 40 high and the message sits at x 14, y 46, 452 wide
    // and 68 high.
    messageLabel.setBounds (14, headerHeight + 6, juce::jmax (0, w - 28),
                            juce::jmax (0, juce::jmin (h - headerHeight, 80) - 12));

    const auto withCancel = cancelButton.isVisible();
    const auto rowWidth = withCancel ? dialogButtonRowWidth : dialogButtonWidth;
    // With two buttons, x0 = (480 - 276) / 2 = 102 and cancel sits at 250; confirm alone gets x0 =
    // (480 - 128) / 2 = 176, which centres it.
    const auto x0 = (w - rowWidth) / 2;
    const auto buttonY = h - dialogButtonBottomOffset;

    confirmButton.setBounds (x0, buttonY, dialogButtonWidth, dialogButtonHeight);

    if (withCancel)
        cancelButton.setBounds (x0 + dialogButtonStep, buttonY, dialogButtonWidth, dialogButtonHeight);
}
} // namespace HalDialog
