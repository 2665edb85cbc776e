#pragma once

#include "SurfaceStyle.h"

/** The bare material of a background and the wear laid over it.

    Everything here works pixel by pixel from seeded noise, so the same style always gives the same
    pixels, whatever the image size.
*/
class SurfaceTexture
{
public:
    /** Fills the whole image with the style's surface: gradient, vignette, grain and, for worn
        styles, blotches and rubbed patches. */
    static void paintSurface (juce::Image& image, const SurfaceStyle& style);

    /** Rubs printed marks (a transparent layer holding only print) the way old silk-screen wears:
        the ink thins in fine irregular patches. Does nothing for styles that are not worn. */
    static void wearPrint (juce::Image& printLayer, const SurfaceStyle& style);

    /** Scatters dust specks, fibres and fine scratches over the image, away from the areas in
        `keepClear` (in image pixels), where controls are drawn on top. Does nothing for styles that
        are not worn. */
    static void scatterDust (juce::Image& image, const SurfaceStyle& style,
                             const juce::RectangleList<float>& keepClear);
};
