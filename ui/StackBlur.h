#pragma once

#include <juce_graphics/juce_graphics.h>

/** Stack Blur (Mario Klingemann's algorithm) on JUCE images, in place: one horizontal pass over
    every row, then one vertical pass over every column. Each output is the sum of the 2 radius + 1
    neighbours along the pass weighted radius + 1 - distance, divided by (radius + 1) squared through
    a multiply and a shift; positions past the ends of a line repeat the end pixel.

    Every 8-bit channel is blurred on its own, alpha included, which is right for JUCE's
    premultiplied ARGB. The cost per pass does not depend on the radius. Radii above 254 are
    treated as 254; a radius below 1 leaves the image as it is.
*/
void blurImageARGB (juce::Image& image, int radius);
void blurImageRGB (juce::Image& image, int radius);
void blurImageSingleChannel (juce::Image& image, int radius);

/** The multiplier and shift that stand in for dividing a weighted sum by (radius + 1) squared. */
struct StackBlurDivision
{
    juce::uint32 multiplier;
    int shift;
};

/** The division for a radius from 0 to 254. */
StackBlurDivision getStackBlurDivision (int radius);
