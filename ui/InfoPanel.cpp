/*
 * Paints the default panel style with corners rounded to 12 pixels.
 */
#include "ui/InfoPanel.h"

#include "ui/PanelPainting.h"

void InfoPanel::paint (juce::Graphics& g)
{
    auto style = makeDefaultPanelStyle();
    style.cornerRadius = 12.0f;
    paintPanel (g, getLocalBounds().toFloat(), style);
}
