#pragma once

#include <juce_graphics/juce_graphics.h>

/** The four typefaces the artwork is set in, read from the repository's TrueType files.

    The generator reads the files at run time instead of using the plug-in's embedded copies, so it
    builds without the binary-data target and always draws with exactly the fonts that are committed.
*/
class ArtworkFonts
{
public:
    /** Loads MontserratMedium.ttf, MontserratBold.ttf, MontserratLight.ttf and JostBlack.ttf from
        the folder. Returns an empty string on success, otherwise a message naming the file that failed.
    */
    juce::String loadFrom (const juce::File& folder);

    juce::Font medium (float heightPx) const;
    juce::Font bold (float heightPx) const;
    juce::Font light (float heightPx) const;
    juce::Font jostBlack (float heightPx) const;

    /** The outline of a line of text sitting on baselineY, its ink centred horizontally on centreX.

        Centring the ink rather than the advance box keeps tracked captions optically centred under
        their knobs (extra letter spacing would otherwise push them to the left).
    */
    static juce::Path centredText (const juce::String& text, const juce::Font& font, float tracking, float centreX,
                                   float baselineY);

private:
    static juce::Font fontFor (const juce::Typeface::Ptr& typeface, float heightPx);

    juce::Typeface::Ptr mediumTypeface, boldTypeface, lightTypeface, jostBlackTypeface;
};
