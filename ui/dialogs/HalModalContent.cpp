/*
 * Paints the dialog panel with rounded corners on a non-opaque component, and gives the shared
 * look-and-feel its window background colour.
 */
#include "ui/dialogs/HalModalContent.h"

#include "ui/PanelPainting.h"

namespace HalDialog
{
HalModalContent::HalModalContent()
{
    dialogLookAndFeel.setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xFF4C4C4C));
    setOpaque (false);
}

HalModalContent::~HalModalContent() = default;

void HalModalContent::paint (juce::Graphics& g)
{
    auto style = makeDefaultPanelStyle();
    style.cornerRadius = panelCornerRadius;
    paintPanel (g, getLocalBounds().toFloat(), style);
}
} // namespace HalDialog
