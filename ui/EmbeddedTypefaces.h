#pragma once

#include <juce_graphics/juce_graphics.h>

/** The four typefaces that travel inside the plug-in (Montserrat Medium, Bold and Light, Jost
    Black), parsed once per loaded library and kept until it is unloaded, with the font factories
    that bind fonts to them and the name dispatch that look-and-feels answer typeface requests with.

    A typeface whose bytes cannot be parsed stays null for the rest of the process; the factories
    then return fonts that carry only the typeface name and style, so text still draws.
*/

/** Makes sure all four typefaces exist (Medium, Light, Bold, Jost Black, in that order). */
void loadEmbeddedTypefaces();

juce::Typeface::Ptr getMontserratMediumTypeface();
juce::Typeface::Ptr getMontserratBoldTypeface();
juce::Typeface::Ptr getMontserratLightTypeface();
juce::Typeface::Ptr getJostBlackTypeface();

/** "Montserrat" */
const juce::String& getMontserratFamilyName();
/** "Montserrat Light" */
const juce::String& getMontserratLightFamilyName();
/** "Jost" */
const juce::String& getJostFamilyName();

/** The embedded typeface that fits a font's typeface name, ignoring case: a Montserrat name with
    "light" in it gives Light, a bold Montserrat font gives Bold, any other Montserrat font Medium;
    a Jost name gives Jost Black; every other name gives Montserrat Medium.
*/
juce::Typeface::Ptr findEmbeddedTypeface (const juce::Font& font);

/** Fonts bound to one embedded typeface, height in pixels. The "WithFallback" ones let the
    platform substitute glyphs the typeface lacks. */
juce::Font getMontserratBoldFontWithFallback (float height);
juce::Font getMontserratLightFontWithFallback (float height);
juce::Font getMontserratMediumFontWithFallback (float height);
juce::Font getJostFont (float height);
juce::Font getMontserratBoldFont (float height);
juce::Font getMontserratMediumFont (float height);

/** Parses font file bytes into a typeface; null when there are no bytes or they are not a font
    (JUCE itself hands back an empty, nameless typeface in that case). */
juce::Typeface::Ptr createEmbeddedTypeface (const void* data, size_t numBytes);
