/*
 * Passes Return to onConfirm when one is set, and otherwise to JUCE's own handling.
 */
#include "ui/dialogs/HalDialogTextEditor.h"

namespace HalDialog
{
HalDialogTextEditor::HalDialogTextEditor() : juce::TextEditor ({}, 0) {}

HalDialogTextEditor::~HalDialogTextEditor() = default;

void HalDialogTextEditor::returnPressed()
{
    if (onConfirm != nullptr)
        onConfirm();
    else
        juce::TextEditor::returnPressed();
}
} // namespace HalDialog
