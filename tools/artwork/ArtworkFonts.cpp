/*
 * Loads the four artwork typefaces from TrueType files in a folder, returns fonts bound to them at
 * a given height, and turns a line of text into an outline centred on its ink. loadFrom must
 * succeed before any font accessor is called.
 */
#include "ArtworkFonts.h"

namespace
{
// Gives null both for a file that cannot be read and for an empty one, so loadFrom needs only one
// null check.
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;

    if (!file.loadFileAsData (data) || data.getSize() == 0)
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}
} // namespace

juce::String ArtworkFonts::loadFrom (const juce::File& folder)
{
    struct Entry
    {
        const char* fileName;
        juce::Typeface::Ptr* target;
    };

    const Entry entries[] = {{"MontserratMedium.ttf", &mediumTypeface},
                             {"MontserratBold.ttf", &boldTypeface},
                             {"MontserratLight.ttf", &lightTypeface},
                             {"JostBlack.ttf", &jostBlackTypeface}};

    // Stops at the first file that fails; entries loaded before it stay set.
    for (const auto& entry : entries)
    {
        const auto file = folder.getChildFile (entry.fileName);
        *entry.target = loadTypeface (file);

        if (*entry.target == nullptr)
            return "cannot load the font " + file.getFullPathName();
    }

    return {};
}

juce::Font ArtworkFonts::medium (float heightPx) const { return fontFor (mediumTypeface, heightPx); }
juce::Font ArtworkFonts::bold (float heightPx) const { return fontFor (boldTypeface, heightPx); }
juce::Font ArtworkFonts::light (float heightPx) const { return fontFor (lightTypeface, heightPx); }
juce::Font ArtworkFonts::jostBlack (float heightPx) const { return fontFor (jostBlackTypeface, heightPx); }

juce::Font ArtworkFonts::fontFor (const juce::Typeface::Ptr& typeface, float heightPx)
{
    // Only checked in debug builds; without a successful loadFrom the typeface is null.
    jassert (typeface != nullptr);
    return juce::Font (typeface).withHeight (heightPx);
}

juce::Path ArtworkFonts::centredText (const juce::String& text, const juce::Font& font, float tracking, float centreX,
                                      float baselineY)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font.withExtraKerningFactor (tracking), text, 0.0f, baselineY);

    juce::Path outline;
    glyphs.createPath (outline);

    // Uses the ink bounds of the outline, not the advance widths: ink from x 2 to 42 has its
    // centre at 22, so with centreX 100 the path moves right by 78.
    const auto ink = outline.getBounds();
    outline.applyTransform (juce::AffineTransform::translation (centreX - ink.getCentreX(), 0.0f));
    return outline;
}
