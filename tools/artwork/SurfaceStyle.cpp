/*
 * Fills a SurfaceStyle for the given kind. The quorter and clean cases set every field and return
 * from inside the switch. The quor case breaks out to the shared settings after the switch, and so
 * would any Kind value the switch does not list.
 */
#include "SurfaceStyle.h"

SurfaceStyle SurfaceStyle::forKind (Kind kind)
{
    using juce::Colour;
    SurfaceStyle style;
    style.kind = kind;

    // Each case must set every field itself, because the shared settings after the switch are
    // never reached by the cases that return.
    switch (kind)
    {
        case Kind::quorter:
            style.fileName = "QUOR_BG_QUORTER.png";
            style.surfaceTop = Colour (0xff17171a);
            style.surfaceBottom = Colour (0xff0e0e10);
            style.vignette = 0.55f;
            style.grain = 3.0f;
            // A non-zero mottle turns on the mottle, rubbed-patch and streak terms in
            // paintSurface.
            style.mottle = 9.0f;
            style.band = Colour (0xd8060607); // lets the worn texture show through
            style.bandEdgeLight = Colour (0x14ffffff);
            style.bandShadow = 0.55f;
            style.well = Colour (0xff000000);
            style.wellOpacity = 0.75f;
            style.wellRim = Colour (0x12ffffff);
            style.print = Colour (0xffb3aea4); // a warm, aged white
            style.printFaint = Colour (0x70b3aea4);
            style.meterWell = Colour (0xff070708);
            // Large-knob captions take captionOnDark.
            style.lightSurface = false;
            // Only this kind is worn, so wearPrint and scatterDust have an effect only here.
            style.worn = true;
            return style;

        case Kind::clean:
            style.fileName = "QUOR_BG_CLEAN.png";
            style.surfaceTop = Colour (0xffdcdddf);
            style.surfaceBottom = Colour (0xffcdced1);
            style.vignette = 0.22f;
            style.grain = 1.2f;
            // Zero mottle skips the mottle, rub and streak noise entirely, leaving only grain.
            style.mottle = 0.0f;
            style.band = Colour (0xff26272a); // the top-bar buttons are made for a dark band
            style.bandEdgeLight = Colour (0x30ffffff);
            style.bandShadow = 0.22f;
            style.well = Colour (0xff6c6e74);
            style.wellOpacity = 0.55f;
            style.wellRim = Colour (0x70ffffff);
            style.print = Colour (0xff34353a);
            style.printFaint = Colour (0x9034353a);
            style.meterWell = Colour (0xff2a2b2f);
            // Large-knob captions switch to captionOnLight on this surface.
            style.lightSurface = true;
            style.worn = false;
            return style;

        case Kind::quor:
            // Falls through to the settings below.
            break;
    }

    style.fileName = "QUOR_BG.png";
    style.surfaceTop = Colour (0xff36373b);
    style.surfaceBottom = Colour (0xff2a2b2f);
    style.vignette = 0.38f;
    style.grain = 1.6f;
    style.mottle = 0.0f;
    style.band = Colour (0xff1a1b1d);
    style.bandEdgeLight = Colour (0x1cffffff);
    style.bandShadow = 0.45f;
    style.well = Colour (0xff0c0c0e);
    style.wellOpacity = 0.65f;
    style.wellRim = Colour (0x16ffffff);
    style.print = Colour (0xffbfc0c4);
    style.printFaint = Colour (0x70bfc0c4);
    style.meterWell = Colour (0xff161619);
    style.lightSurface = false;
    style.worn = false;
    return style;
}
