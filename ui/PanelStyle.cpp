/*
 * Builds the two panel looks that the UI paints with. One is the dark translucent default; the
 * other is a callout variant whose second shadow, gradient ends and fill are derived from a base
 * colour. The file also holds the grey that the preset callout passes as that base.
 */
#include "ui/PanelStyle.h"

PanelStyle makeDefaultPanelStyle()
{
    PanelStyle style;
    style.shadow1 = {juce::Colour (0x7A000000), 52, 8.0f, 16.0f};
    style.shadow2 = {juce::Colour (0x3B000000), 32, 4.0f, 5.0f};
    style.fillTop = juce::Colour::fromFloatRGBA (0.06f, 0.06f, 0.07f, 0.87f);
    style.fillBottom = juce::Colour::fromFloatRGBA (0.01f, 0.01f, 0.02f, 0.82f);
    style.outline = juce::Colours::white.withAlpha (0.2f);
    style.highlight = juce::Colours::white.withAlpha (0.1f);
    style.shade = juce::Colour (0x3D000000);
    style.cornerRadius = 18.0f;
    style.outlineThickness = 1.0f;
    return style;
}

PanelStyle makeCalloutPanelStyle (juce::Colour base)
{
    PanelStyle style;
    style.shadow1 = {juce::Colour (0x4C000000), 36, 5.0f, 10.0f};
    style.shadow2 = {base.brighter (0.24f).withAlpha ((juce::uint8) 0x24), 24, 2.0f, 2.0f};
    style.fillTop = base.brighter (0.16f).withAlpha ((juce::uint8) 0xE6);
    style.fillBottom = base.darker (0.24f).withAlpha ((juce::uint8) 0xD6);
    style.outline = juce::Colour (0x2EFFFFFF);
    style.highlight = juce::Colour (0x08FFFFFF);
    style.shade = juce::Colour (0x2E000000);
    style.cornerRadius = 18.0f;
    style.outlineThickness = 1.0f;
    return style;
}

const juce::Colour& getPanelGreyColour()
{
    // A function-local static is built on the first call and kept for the rest of the program, so
    // the returned reference stays valid.
    static const auto grey = juce::Colour::fromString ("FF4C4C4C");
    return grey;
}
