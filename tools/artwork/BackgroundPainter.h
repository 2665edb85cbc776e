#pragma once

#include "ArtworkFonts.h"
#include "SurfaceStyle.h"

/** Draws one of the window's background pictures at twice the window's size.

    All three backgrounds come from the same drawing code with a different `SurfaceStyle`, so the
    bands, knob discs and captions sit on exactly the same pixels in each and a cross-fade between
    them changes only the surface.
*/
class BackgroundPainter
{
public:
    static constexpr int windowWidth = 752;
    static constexpr int windowHeight = 608;
    static constexpr int pixelScale = 2;

    explicit BackgroundPainter (const ArtworkFonts& fonts);

    /** An opaque image of windowWidth x windowHeight times pixelScale. */
    juce::Image render (const SurfaceStyle& style) const;

private:
    void drawBand (juce::Graphics& g, const SurfaceStyle& style) const;
    void drawLogo (juce::Graphics& g, const SurfaceStyle& style) const;
    void drawKnobWells (juce::Graphics& g, const SurfaceStyle& style) const;
    void drawMeterWell (juce::Graphics& g, const SurfaceStyle& style) const;

    void drawTicks (juce::Graphics& g, const SurfaceStyle& style) const;
    void drawKnobCaptions (juce::Graphics& g, const SurfaceStyle& style) const;
    void drawMeterFrame (juce::Graphics& g, const SurfaceStyle& style) const;
    void drawProductName (juce::Graphics& g, const SurfaceStyle& style) const;

    /** Areas where controls are drawn over the picture, in image pixels. */
    static juce::RectangleList<float> controlAreas();

    const ArtworkFonts& fonts;
};
