/*
 * Lays out the preset name dialog: the header and buttons go through the shared helper, then the
 * message and field are placed as one block.
 */
#include "ui/dialogs/PresetNameContent.h"

#include "ui/EmbeddedTypefaces.h"
#include "ui/dialogs/DialogParts.h"

namespace HalDialog
{
PresetNameContent::PresetNameContent (const juce::String& title, const juce::String& message,
                                      const juce::String& initialText) :
    TextInputContent (title, message, initialText)
{
    setSize (defaultWidth, defaultHeight);
    messageLabel.setFont (getMontserratMediumFont (15.0f));
}

void PresetNameContent::resized()
{
    const auto w = getWidth();
    const auto headerHeight = juce::jmin (getHeight(), 48);
    layoutHeaderAndButtons (headerHeight);

    const auto buttonsY = getHeight() - dialogButtonBottomOffset;
    // 68 is the block's height below the header: the message at +6 and the 32-pixel field at +36.
    // At 224 high, gap = (180 - 48 - 68) / 2 = 32, which puts the message at y 86 and the field
    // from 116 to 148, 32 above the buttons at 180.
    const auto gap = juce::jmax (0, (buttonsY - headerHeight - 68) / 2);
    messageLabel.setBounds (12, headerHeight + 6 + gap, juce::jmax (0, w - 24), 16);
    textEditor.setBounds (24, headerHeight + 36 + gap, juce::jmax (0, w - 48), 32);
}
} // namespace HalDialog
