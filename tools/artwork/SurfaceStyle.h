#pragma once

#include <juce_graphics/juce_graphics.h>

/** The look of one of the three backgrounds: everything that changes between them.

    The backgrounds cross-fade into each other in the plug-in, so they share every position and
    differ only in the colours and textures held here.
*/
struct SurfaceStyle
{
    enum class Kind
    {
        quor,    // dark grey, the main background
        quorter, // near-black, worn and dusty
        clean    // light grey with dark print
    };

    Kind kind = Kind::quor;
    const char* fileName = nullptr;

    juce::Colour surfaceTop, surfaceBottom; // vertical gradient of the bare surface
    float vignette = 0.0f;                  // how much the corners darken, 0..1
    float grain = 0.0f;                     // amplitude of the fine grain, in 8-bit levels
    float mottle = 0.0f;                    // amplitude of the large blotchy variation, in 8-bit levels

    juce::Colour band;          // the top band, drawn over the surface
    juce::Colour bandEdgeLight; // hairline under the band
    float bandShadow = 0.0f;    // opacity of the shadow the band casts on the surface

    juce::Colour well; // the soft disc under each knob
    float wellOpacity = 0.0f;
    juce::Colour wellRim; // the lit lower rim that makes the disc read as recessed

    juce::Colour print;        // small captions, ticks, meter frame, product name
    juce::Colour printFaint;   // secondary marks (the minor ticks)
    juce::Colour meterWell;    // the recess behind the level meter
    bool lightSurface = false; // knob captions take their deeper shade
    bool worn = false;         // print is rubbed and dust lies on top

    static SurfaceStyle forKind (Kind kind);
};
