#pragma once

#include "ui/BarButton.h"
#include "ui/dialogs/HalModalContent.h"

namespace HalDialog
{
/** A question or a notice: the header row with the title, a message of up to a few lines, and a
    confirm button, with a cancel button beside it unless the cancel text is empty. Button texts show
    in upper case; an empty confirm text shows "OK". 480 x 180 pixels.
*/
class ConfirmContent : public HalModalContent
{
public:
    ConfirmContent (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                    const juce::String& cancelText);
    ~ConfirmContent() override;

    void resized() override;

    static constexpr int defaultWidth = 480;
    static constexpr int defaultHeight = 180;

    juce::Label headerLabel, titleLabel, messageLabel;
    BarButton confirmButton;
    BarButton cancelButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConfirmContent)
};
} // namespace HalDialog
