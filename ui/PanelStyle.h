#pragma once

#include <juce_graphics/juce_graphics.h>

/** One soft shadow of a painted panel. Only the colour's alpha reaches the screen: the shadow is
    drawn as a mask filled with whatever colour the Graphics context holds. */
struct ShadowStyle
{
    juce::Colour colour{0x00000000};
    /** Blur radius in pixels, at least 2; blurring is capped at 254. */
    int blurRadius = 2;
    /** Grows the shadow's rectangle by this many pixels on every side. */
    float spread = 0.0f;
    /** Moves the shadow's rectangle down (positive) or up. */
    float offsetY = 0.0f;
};

/** The look of one painted panel (info panels, dialog contents, the preset callout): two soft
    shadows, a vertical body gradient, a highlight along the top, a shade along the bottom and a thin
    outline, all with one corner radius. */
struct PanelStyle
{
    ShadowStyle shadow1{juce::Colour (0x00000000), 52, 8.0f, 16.0f};
    ShadowStyle shadow2{juce::Colour (0x00000000), 28, 2.0f, 3.0f};
    juce::Colour fillTop{0x00000000};
    juce::Colour fillBottom{0x00000000};
    juce::Colour outline{0x00000000};
    juce::Colour highlight{0x00000000};
    juce::Colour shade{0x00000000};
    float cornerRadius = 18.0f;
    float outlineThickness = 1.0f;
};

/** The dark translucent panel of the info panels and dialogs. */
PanelStyle makeDefaultPanelStyle();

/** A panel tinted from a base colour; the preset callout passes getPanelGreyColour(). */
PanelStyle makeCalloutPanelStyle (juce::Colour base);

/** The grey (FF4C4C4C) of the preset callout and of the plain BarButton. */
const juce::Colour& getPanelGreyColour();
