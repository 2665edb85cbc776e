#pragma once

#include "ui/dialogs/TextInputContent.h"

namespace HalDialog
{
/** The preset name dialog: a text input with a one-line field of 32 pixels that sits with its
    message as one block centred between the header and the buttons. 640 x 224 pixels; the message
    is set a little smaller (15 pixels).
*/
class PresetNameContent : public TextInputContent
{
public:
    PresetNameContent (const juce::String& title, const juce::String& message, const juce::String& initialText);

    void resized() override;

    static constexpr int defaultWidth = 640;
    static constexpr int defaultHeight = 224;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameContent)
};
} // namespace HalDialog
