#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace HalDialog
{
/** A list box that knows which row is under the mouse (hoveredRow, -1 for none) and repaints the
    rows it leaves and enters, so that its model can paint a hover highlight.

    The rows are components of their own that take the mouse events, so the list also listens to
    the viewport's view component and everything inside it.
*/
class HoverListBox : public juce::ListBox
{
public:
    HoverListBox (const juce::String& listName, juce::ListBoxModel* listModel);
    ~HoverListBox() override;

    /** Starts listening to the rows' mouse moves, once, as soon as the viewport has its view. */
    void addRowMouseListener();

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void resized() override;

    bool mouseListenerAdded = false;
    int hoveredRow = -1;

private:
    void updateHoverRow (const juce::MouseEvent& e);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
};
} // namespace HalDialog
