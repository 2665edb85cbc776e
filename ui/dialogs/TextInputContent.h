#pragma once

#include "ui/BarButton.h"
#include "ui/dialogs/HalDialogTextEditor.h"
#include "ui/dialogs/HalModalContent.h"

#include <functional>

namespace HalDialog
{
/** Asks for a line of text: the header row with the title, a message, a one-line text field holding
    the initial text, and CONFIRM and CANCEL buttons. Return in the text field calls onSubmit, which
    the dialog's setup callback connects to confirming. 640 x 384 pixels.
*/
class TextInputContent : public HalModalContent
{
public:
    TextInputContent (const juce::String& title, const juce::String& message, const juce::String& initialText);
    ~TextInputContent() override;

    void resized() override;

    static constexpr int defaultWidth = 640;
    static constexpr int defaultHeight = 384;

    /** Called when Return is pressed in the text field. */
    std::function<void()> onSubmit;

    juce::Label headerLabel, titleLabel, messageLabel;
    HalDialogTextEditor textEditor;
    BarButton confirmButton;
    BarButton cancelButton;

protected:
    /** Places the header row and the buttons, which every text content has in the same spots. */
    void layoutHeaderAndButtons (int headerHeight);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TextInputContent)
};
} // namespace HalDialog
