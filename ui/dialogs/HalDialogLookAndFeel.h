#pragma once

#include "ui/HalGlobalLNF.h"

namespace HalDialog
{
/** The look-and-feel of the embedded dialogs: the embedded typefaces of HalGlobalLNF, text fields
    with a rounded body and a white outline only while they have the keyboard focus, and no window
    border or title bar (a dialog is never a desktop window). Each dialog content owns one and its
    setup callback puts it on the dialog's host, from where the content and its children inherit it.
*/
class HalDialogLookAndFeel : public HalGlobalLNF
{
public:
    HalDialogLookAndFeel() = default;

    /** The field's background colour in a rounded rectangle, corner size 12. */
    void fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor) override;

    /** A 2-pixel white rounded outline while the field (or a child of it) has the keyboard focus,
        nothing otherwise. */
    void drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& textEditor) override;

    void drawResizableWindowBorder (juce::Graphics&, int w, int h, const juce::BorderSize<int>& border,
                                    juce::ResizableWindow&) override;

    void drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                     int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;

    static constexpr float cornerSize = 12.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HalDialogLookAndFeel)
};
} // namespace HalDialog
