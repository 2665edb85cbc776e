#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace HalDialog
{
/** The text field of the text-input dialogs: Return calls onConfirm instead of posting JUCE's
    return message (which would arrive after the dialog may already be gone). Without onConfirm it
    behaves like a plain JUCE text field.
*/
class HalDialogTextEditor : public juce::TextEditor
{
public:
    HalDialogTextEditor();
    ~HalDialogTextEditor() override;

    void returnPressed() override;

    std::function<void()> onConfirm;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalDialogTextEditor)
};
} // namespace HalDialog
