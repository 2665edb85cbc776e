/*
 * Paints dialog text fields as rounded bodies with an outline shown only while they are focused,
 * and draws no window border or title bar.
 */
#include "ui/dialogs/HalDialogLookAndFeel.h"

namespace HalDialog
{
void HalDialogLookAndFeel::fillTextEditorBackground (juce::Graphics& g, int width, int height,
                                                     juce::TextEditor& textEditor)
{
    // The field's own background colour is used, so whatever colour the field sets shows inside
    // the rounded shape.
    g.setColour (textEditor.findColour (juce::TextEditor::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, cornerSize);
}

void HalDialogLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height,
                                                  juce::TextEditor& textEditor)
{
    // Passing true counts focus on a child of the field as well; without focus nothing is drawn,
    // leaving only the body.
    if (!textEditor.hasKeyboardFocus (true))
        return;

    juce::Path outline;
    // The path is inset by half a pixel and made one pixel smaller, so the outline is placed
    // symmetrically within the field's bounds.
    outline.addRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, cornerSize);
    g.setColour (juce::Colours::white);
    g.strokePath (outline, juce::PathStrokeType (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void HalDialogLookAndFeel::drawResizableWindowBorder (juce::Graphics&, int, int, const juce::BorderSize<int>&,
                                                      juce::ResizableWindow&)
{
}

void HalDialogLookAndFeel::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics&, int, int, int, int,
                                                       const juce::Image*, bool)
{
}
} // namespace HalDialog
