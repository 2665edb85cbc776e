#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** One of the eight knob colours: the picture it is saved as and the colours drawn for it.

    The same entry colours the knob face and the caption printed under that knob, so the two always
    match.
*/
struct KnobFace
{
    const char* colourKey;
    const char* fileName;
    juce::Colour face;           // the cap's main colour
    juce::Colour indicator;      // the pointer line, chosen to stand out on the face
    juce::Colour captionOnDark;  // caption colour on the two dark surfaces
    juce::Colour captionOnLight; // a deeper shade for the light surface, where the face colour is too pale to read

    /** The eight faces, in the order the resource table lists them. */
    static const std::array<KnobFace, 8>& all();

    /** The face for a colour key such as "pink"; the first entry when the key is unknown. */
    static const KnobFace& forKey (const juce::String& colourKey);
};
