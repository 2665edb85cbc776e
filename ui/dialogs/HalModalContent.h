#pragma once

#include "ui/dialogs/HalDialogLookAndFeel.h"

namespace HalDialog
{
/** The base of every dialog content: a panel painted in the default panel style (corner radius 12)
    that carries the dialog's look-and-feel.

    The content does not use dialogLookAndFeel itself: the dialog's setup callback puts it on the
    dialog host, and the content and its children inherit it from there. It lives as long as the
    content, which outlives its host.
*/
class HalModalContent : public juce::Component
{
public:
    HalModalContent();
    ~HalModalContent() override;

    void paint (juce::Graphics& g) override;

    static constexpr float panelCornerRadius = 12.0f;

    HalDialogLookAndFeel dialogLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalModalContent)
};
} // namespace HalDialog
