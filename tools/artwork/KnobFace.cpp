/*
 * Holds the eight knob colour entries in one function-local static table, built on the first call
 * and returned by reference, so references to entries stay valid for the rest of the program.
 * forKey looks an entry up by its key with a linear scan.
 */
#include "KnobFace.h"

const std::array<KnobFace, 8>& KnobFace::all()
{
    using juce::Colour;

    // Each entry: key, file name, face, indicator, caption on dark, caption on light.
    static const std::array<KnobFace, 8> faces{{
        {"pink", "QUOR_Knob_Pink.png", Colour (0xffd368ac), Colour (0xfffdf3f9), Colour (0xffe07bbb),
         Colour (0xffa83a80)},
        {"red", "QUOR_Knob_Red.png", Colour (0xffd8473d), Colour (0xfffff4f2), Colour (0xffe65a4f),
         Colour (0xffb02e25)},
        {"orange", "QUOR_Knob_Orange.png", Colour (0xffe9892f), Colour (0xfffff8f0), Colour (0xfff09a45),
         Colour (0xffb9630f)},
        {"green", "QUOR_Knob_Green.png", Colour (0xff3faa66), Colour (0xfff2fff6), Colour (0xff52c07a),
         Colour (0xff23804a)},
        {"yellow", "QUOR_Knob_Yellow.png", Colour (0xffe9bd34), Colour (0xff2a2418), Colour (0xfff0c946),
         Colour (0xff9c7708)},
        {"blue", "QUOR_Knob_Blue.png", Colour (0xff3a86d6), Colour (0xfff2f8ff), Colour (0xff55a0ec),
         Colour (0xff1f60ab)},
        {"black", "QUOR_Knob_Black.png", Colour (0xff2a2b2f), Colour (0xfff2f2f2), Colour (0xffbdbec2),
         Colour (0xff35363a)},
        {"white", "QUOR_Knob_White.png", Colour (0xffe8e8ea), Colour (0xff1d1e21), Colour (0xffe8e8ea),
         Colour (0xff35363a)},
    }};

    return faces;
}

const KnobFace& KnobFace::forKey (const juce::String& colourKey)
{
    // The comparison is exact and case-sensitive, so "Pink" does not match "pink".
    for (const auto& face : all())
        if (colourKey == face.colourKey)
            return face;

    // An unknown key silently falls back to the first entry rather than failing.
    return all().front();
}
