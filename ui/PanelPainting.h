#pragma once

#include "ui/PanelStyle.h"

/** Painting of panels with cached soft shadows, for the message thread only.

    A shadow is a blurred rounded rectangle; blurring is costly, so each distinct shadow image is
    rendered once and kept in a process-wide cache (never pruned) keyed by size, corner radius in
    hundredths of a pixel, blur radius and colour.
*/

/** Key of the shadow cache; ordered field by field. */
struct ShadowKey
{
    int width = 1;
    int height = 1;
    int cornerRadiusHundredths = 0;
    int blurRadius = 2;
    int colour = 0;

    bool operator<(const ShadowKey& other) const;
};

/** Paints a panel filling bounds. Everything, shadows included, is painted inside the panel's
    rounded outline only: nothing outside it is touched. */
void paintPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const PanelStyle& style);

/** Paints one shadow of a rounded rectangle as an alpha mask filled with the current colour of g.
    A colour with alpha 0 draws nothing and renders no image. */
void drawSoftShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius, juce::Colour colour,
                     int blurRadius, float spread, float offsetY);

/** The cached shadow image for these values, rendered on the first request. Sizes below 1 count
    as 1 and blur radii below 2 as 2. The image has a margin of 2 blurRadius + 6 pixels around the
    rounded rectangle. */
const juce::Image& getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour,
                                         int blurRadius);

/** Renders a new shadow image: the rounded rectangle filled with colour inside a margin of
    2 blurRadius + 6 pixels, blurred with the radius limited to 2..254. */
juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius);

/** How many shadow images the cache holds. */
size_t getNumCachedShadowImages();
