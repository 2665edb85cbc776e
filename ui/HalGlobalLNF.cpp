/*
 * Answers every typeface request with an embedded typeface, falling back to Montserrat Medium.
 */
#include "ui/HalGlobalLNF.h"

#include "ui/EmbeddedTypefaces.h"

juce::Typeface::Ptr HalGlobalLNF::getTypefaceForFont (const juce::Font& font)
{
    if (auto typeface = findEmbeddedTypeface (font))
        return typeface;

    return getMontserratMediumTypeface();
}
