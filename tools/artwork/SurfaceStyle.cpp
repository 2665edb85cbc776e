#include "SurfaceStyle.h"

SurfaceStyle SurfaceStyle::forKind (Kind kind)
{
    using juce::Colour;

    switch (kind)
    {
        case Kind::quorter:
            return { kind, "QUOR_BG_QUORTER.png",
                     Colour (0xff17171a), Colour (0xff0e0e10), 0.55f, 3.0f, 9.0f,
                     Colour (0xd8060607), Colour (0x14ffffff), 0.55f,
                     Colour (0xff000000), 0.75f, Colour (0x12ffffff),
                     Colour (0xffb3aea4), Colour (0x70b3aea4), Colour (0xff070708),
                     false, true };

        case Kind::clean:
            return { kind, "QUOR_BG_CLEAN.png",
                     Colour (0xffdcdddf), Colour (0xffcdced1), 0.22f, 1.2f, 0.0f,
                     Colour (0xff26272a), Colour (0x30ffffff), 0.22f,
                     Colour (0xff6c6e74), 0.55f, Colour (0x70ffffff),
                     Colour (0xff34353a), Colour (0x9034353a), Colour (0xff2a2b2f),
                     true, false };

        case Kind::quor:
            break;
    }

    return { Kind::quor, "QUOR_BG.png",
             Colour (0xff36373b), Colour (0xff2a2b2f), 0.38f, 1.6f, 0.0f,
             Colour (0xff1a1b1d), Colour (0x1cffffff), 0.45f,
             Colour (0xff0c0c0e), 0.65f, Colour (0x16ffffff),
             Colour (0xffbfc0c4), Colour (0x70bfc0c4), Colour (0xff161619),
             false, false };
}
