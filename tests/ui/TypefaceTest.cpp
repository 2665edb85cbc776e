/*
 * Checks the embedded typefaces end to end: the four faces are parsed and kept, family names and
 * style flags lead back to the right face, the factories bind their face at the requested height,
 * malformed font bytes give no typeface, and both look-and-feels answer typeface requests with the
 * embedded faces. The first test calls loadEmbeddedTypefaces before reading any face. Each test
 * compares typefaces by raw pointer, so "the same face" means the very same shared object, not an
 * equal copy.
 */
#include "state/EmbeddedResources.h"
#include "ui/EmbeddedTypefaces.h"
#include "ui/HalGlobalLNF.h"
#include "ui/JuceCompat.h"
#include "ui/QuorLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Names the four embedded faces, so case tables can state an expected result that getFace turns
// into the live pointer.
enum class Face
{
    medium,
    bold,
    light,
    jost
};

juce::Typeface::Ptr getFace (Face face)
{
    switch (face)
    {
        case Face::medium:
            return getMontserratMediumTypeface();
        case Face::bold:
            return getMontserratBoldTypeface();
        case Face::light:
            return getMontserratLightTypeface();
        case Face::jost:
            return getJostBlackTypeface();
    }

    // Reached only for a value outside the four enumerators, and then gives a null pointer.
    return {};
}

// A font name and style flags to build a font from, with the face findEmbeddedTypeface must pick
// for it.
struct DispatchCase
{
    const char* typefaceName;
    int styleFlags;
    Face expected;
};
} // namespace

TEST (EmbeddedTypefaces, AllFourAreParsedOnceAndKept)
{
    loadEmbeddedTypefaces();

    // Two calls returning the same pointer shows that each getter hands back one kept typeface
    // instead of parsing a new one per call.
    for (const auto face : {Face::medium, Face::bold, Face::light, Face::jost})
    {
        const auto first = getFace (face);
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first.get(), getFace (face).get());
    }

    EXPECT_TRUE (getMontserratMediumTypeface()->getName().containsIgnoreCase ("Montserrat"));
    EXPECT_TRUE (getJostBlackTypeface()->getName().containsIgnoreCase ("Jost"));
}

TEST (EmbeddedTypefaces, FamilyNamesLeadBackToTheirFaces)
{
    EXPECT_EQ (getMontserratFamilyName(), "Montserrat");
    EXPECT_EQ (getMontserratLightFamilyName(), "Montserrat Light");
    EXPECT_EQ (getJostFamilyName(), "Jost");

    // A font made by family name and style (as each factory makes it when its face is missing, or
    // as any widget may make one) gets its face from the look-and-feels: each family name, with
    // its factory's style, must give the face that factory binds.
    struct Case
    {
        juce::Font (*factory) (float);
        const juce::String& familyName;
        int styleFlags;
    };

    const Case cases[] = {
        {getMontserratMediumFont, getMontserratFamilyName(), juce::Font::plain},
        {getMontserratBoldFont, getMontserratFamilyName(), juce::Font::bold},
        {getMontserratLightFontWithFallback, getMontserratLightFamilyName(), juce::Font::plain},
        {getJostFont, getJostFamilyName(), juce::Font::plain},
    };

    HalGlobalLNF global;
    QuorLookAndFeel knobs;

    for (const auto& c : cases)
    {
        // The face the factory itself attaches, which the look-and-feels must return for a font
        // that only names the family.
        const auto bound = c.factory (14.0f).getTypefacePtr();
        // A font carrying only the family name and style flags, so that any face it ends up with
        // comes from the look-and-feel lookup.
        const auto byName = JuceCompat::makeFont (c.familyName, 14.0f, c.styleFlags, nullptr, true);
        ASSERT_NE (bound, nullptr);
        EXPECT_EQ (global.getTypefaceForFont (byName).get(), bound.get()) << c.familyName;
        EXPECT_EQ (knobs.getTypefaceForFont (byName).get(), bound.get()) << c.familyName;
    }
}

TEST (EmbeddedTypefaces, DispatchIgnoresCaseAndPrefersLightThenBold)
{
    // "Montserrat Light" with bold still gives light, so light is checked before bold. "Jost
    // Montserrat" gives medium, not Jost, so the name is not matched by finding "Jost" anywhere in
    // it. An empty or unknown name falls back to medium.
    const DispatchCase cases[] = {
        {"MONTSERRAT", juce::Font::plain, Face::medium},
        {"montserrat light", juce::Font::plain, Face::light},
        {"Montserrat Light", juce::Font::bold, Face::light},
        {"Montserrat", juce::Font::bold, Face::bold},
        {"Jost", juce::Font::bold, Face::jost},
        {"jost", juce::Font::plain, Face::jost},
        {"Jost Montserrat", juce::Font::plain, Face::medium},
        {"", juce::Font::plain, Face::medium},
        {"Some Other Sans", juce::Font::bold, Face::medium},
    };

    for (const auto& c : cases)
    {
        const juce::Font font (c.typefaceName, 14.0f, c.styleFlags);
        EXPECT_EQ (findEmbeddedTypeface (font).get(), getFace (c.expected).get()) << "font name: " << c.typefaceName;
    }
}

TEST (EmbeddedTypefaces, FactoriesBindTheirTypefaceAtTheGivenHeight)
{
    struct FactoryCase
    {
        juce::Font (*factory) (float);
        Face face;
        bool bold;
    };

    const FactoryCase cases[] = {
        {getMontserratBoldFontWithFallback, Face::bold, true},
        {getMontserratLightFontWithFallback, Face::light, false},
        {getMontserratMediumFontWithFallback, Face::medium, false},
        {getJostFont, Face::jost, false},
        {getMontserratBoldFont, Face::bold, true},
        {getMontserratMediumFont, Face::medium, false},
    };

    for (const auto& c : cases)
    {
        // 21 is an arbitrary height that no factory would produce by default, so getHeight proves
        // the argument is used.
        const auto font = c.factory (21.0f);
        EXPECT_FLOAT_EQ (font.getHeight(), 21.0f);
        EXPECT_EQ (font.getTypefacePtr().get(), getFace (c.face).get());
        EXPECT_EQ (font.isBold(), c.bold);
    }
}

TEST (EmbeddedTypefaces, BytesThatAreNoFontGiveNoTypeface)
{
    const char garbage[] = "this is not a TrueType font, just some bytes";
    const auto* font = BinaryData::JostBlack_ttf;
    const auto fontSize = (size_t) BinaryData::JostBlack_ttfSize;

    // Null data, text, 11 bytes and half the file must all fail, while the full length succeeds;
    // the last check shows the truncated cases fail because of their length and not because of the
    // source bytes.
    EXPECT_EQ (createEmbeddedTypeface (nullptr, 0), nullptr);
    EXPECT_EQ (createEmbeddedTypeface (garbage, sizeof (garbage)), nullptr);
    EXPECT_EQ (createEmbeddedTypeface (font, 11), nullptr) << "shorter than a font header";
    EXPECT_EQ (createEmbeddedTypeface (font, fontSize / 2), nullptr) << "tables cut off";
    EXPECT_NE (createEmbeddedTypeface (font, fontSize), nullptr);
}

TEST (EmbeddedTypefaces, WithoutATypefaceAFontIsFoundByNameAndStillUsable)
{
    // No typeface pointer is passed, so the font is resolved by its family name alone and must
    // still measure a non-zero text width.
    const auto font = JuceCompat::makeFont (getMontserratFamilyName(), 16.0f, juce::Font::bold, nullptr, true);

    EXPECT_EQ (font.getTypefaceName(), "Montserrat");
    EXPECT_TRUE (font.isBold());
    EXPECT_FLOAT_EQ (font.getHeight(), 16.0f);
    EXPECT_NE (font.getTypefacePtr(), nullptr);
    EXPECT_GT (font.getStringWidthFloat ("Quorvel"), 0.0f);
}

TEST (LookAndFeels, BothAnswerTypefaceRequestsWithTheEmbeddedFaces)
{
    HalGlobalLNF global;
    QuorLookAndFeel knobs;

    const juce::Font jost ("Jost", 12.0f, juce::Font::plain);
    // A family that is not embedded, so both look-and-feels must fall back to Montserrat Medium.
    const juce::Font other ("DejaVu Sans", 12.0f, juce::Font::plain);

    EXPECT_EQ (global.getTypefaceForFont (jost).get(), getJostBlackTypeface().get());
    EXPECT_EQ (knobs.getTypefaceForFont (jost).get(), getJostBlackTypeface().get());
    EXPECT_EQ (global.getTypefaceForFont (other).get(), getMontserratMediumTypeface().get());
    EXPECT_EQ (knobs.getTypefaceForFont (other).get(), getMontserratMediumTypeface().get());
}
