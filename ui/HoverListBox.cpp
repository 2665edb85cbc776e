/*
 * Tracks the row under the mouse in hoveredRow (-1 for none) and repaints only the rows whose
 * hover state changed. It listens to the viewport's viewed component, which holds the rows,
 * registering once and unregistering in the destructor.
 */
#include "ui/HoverListBox.h"

namespace HalDialog
{
HoverListBox::HoverListBox (const juce::String& listName, juce::ListBoxModel* listModel) :
    juce::ListBox (listName, listModel)
{
}

HoverListBox::~HoverListBox()
{
    if (mouseListenerAdded)
        if (auto* view = getViewport()->getViewedComponent())
            view->removeMouseListener (this);
}

void HoverListBox::addRowMouseListener()
{
    // Registration waits for resized(), when the viewed component exists; the flag prevents
    // duplicate registration on later resizes.
    if (mouseListenerAdded)
        return;

    if (auto* view = getViewport()->getViewedComponent())
    {
        view->addMouseListener (this, true);
        mouseListenerAdded = true;
    }
}

void HoverListBox::mouseMove (const juce::MouseEvent& e) { updateHoverRow (e); }

void HoverListBox::mouseDrag (const juce::MouseEvent& e) { updateHoverRow (e); }

void HoverListBox::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow == -1)
        return;

    const auto oldRow = hoveredRow;
    hoveredRow = -1;
    repaintRow (oldRow);
}

void HoverListBox::resized()
{
    juce::ListBox::resized();
    addRowMouseListener();
}

void HoverListBox::updateHoverRow (const juce::MouseEvent& e)
{
    const auto position = e.getEventRelativeTo (this).getPosition();
    // JUCE returns -1 when the position lies outside every row, which clears the hover.
    const auto row = getRowContainingPosition (position.x, position.y);

    if (row == hoveredRow)
        return;

    const auto oldRow = hoveredRow;
    hoveredRow = row;

    if (oldRow >= 0)
        repaintRow (oldRow);

    if (row >= 0)
        repaintRow (row);
}
} // namespace HalDialog
