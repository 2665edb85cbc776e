/*
 * Checks PanelPainting: the colours the style makers give, that paintPanel draws only inside its
 * rounded outline, how drawSoftShadow's strength and placement follow its arguments, and the
 * shadow image cache. The drawing goes into images prefilled with a known colour, so a touched
 * pixel shows up against that colour or against a second rendering. The cache is shared by all
 * tests, so counts are taken relative to a value read first. Entries are told apart by the
 * identity of the references getCachedShadowImage returns.
 */
#include "UiTestSupport.h"

#include "ui/PanelPainting.h"

#include <gtest/gtest.h>

using namespace UiTestSupport;

namespace
{
// Any pixel still equal to this colour after painting was left alone.
const juce::Colour background (0xFF20C040);

/** paintPanel into a copy of a plain background, as a component's paint would (opaque black
    current colour). */
juce::Image paintPanelOnBackground (juce::Rectangle<float> bounds, const PanelStyle& style, int width = 200,
                                    int height = 160)
{
    auto image = makeFilledImage (width, height, background);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);
    paintPanel (g, bounds, style);
    return image;
}

// Per TransparentShadowColourDrawsNoShadow, shadows with alpha 0 are skipped entirely and add no
// cache entries.
PanelStyle withoutShadows (PanelStyle style)
{
    style.shadow1.colour = style.shadow1.colour.withAlpha ((juce::uint8) 0);
    style.shadow2.colour = style.shadow2.colour.withAlpha ((juce::uint8) 0);
    return style;
}
} // namespace

TEST (PanelStyles, MakersGiveTheDocumentedColours)
{
    const auto panel = makeDefaultPanelStyle();
    EXPECT_EQ (panel.shadow1.colour.getARGB(), 0x7A000000u);
    EXPECT_EQ (panel.shadow2.colour.getARGB(), 0x3B000000u);
    EXPECT_EQ (panel.fillTop.getARGB(), 0xDE0F0F12u);
    EXPECT_EQ (panel.fillBottom.getARGB(), 0xD1030305u);
    EXPECT_EQ (panel.outline.getARGB(), 0x33FFFFFFu);
    EXPECT_EQ (panel.highlight.getARGB(), 0x1AFFFFFFu);
    EXPECT_EQ (panel.shade.getARGB(), 0x3D000000u);
    EXPECT_EQ (panel.shadow1.blurRadius, 52);
    EXPECT_EQ (panel.shadow2.blurRadius, 32);

    const auto callout = makeCalloutPanelStyle (getPanelGreyColour());
    EXPECT_EQ (getPanelGreyColour().getARGB(), 0xFF4C4C4Cu);
    EXPECT_EQ (callout.shadow1.colour.getARGB(), 0x4C000000u);
    EXPECT_EQ (callout.shadow2.colour.getARGB(), 0x246E6E6Eu);
    EXPECT_EQ (callout.fillTop.getARGB(), 0xE6646464u);
    EXPECT_EQ (callout.fillBottom.getARGB(), 0xD63D3D3Du);

    const PanelStyle constructed;
    // A default-constructed style has an invisible first shadow, a second blur of 28 and a corner
    // radius of 18.
    EXPECT_EQ (constructed.shadow1.colour.getAlpha(), 0);
    EXPECT_EQ (constructed.shadow2.blurRadius, 28);
    EXPECT_FLOAT_EQ (constructed.cornerRadius, 18.0f);
}

TEST (PanelPainting, NothingOutsideTheRoundedOutlineChanges)
{
    // Large spread and offset push both shadows far past the panel.
    auto style = makeDefaultPanelStyle();
    style.cornerRadius = 12.0f;
    style.shadow1.spread = 30.0f;
    style.shadow1.offsetY = 40.0f;
    style.shadow2.offsetY = -25.0f;

    const juce::Rectangle<float> bounds (40.0f, 30.0f, 120.0f, 100.0f);
    const auto image = paintPanelOnBackground (bounds, style);

    // Pixels whose every corner lies outside the outline cannot be touched, not even by smoothing.
    juce::Path outline;
    outline.addRoundedRectangle (bounds, style.cornerRadius);

    // Counts the pixels proven untouched. Requiring more than 15000 of the 32000 stops an
    // over-wide outline test from passing by excluding almost everything.
    int checked = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            // A pixel can be touched by anti-aliasing if either diagonal of its square crosses the
            // outline or its centre lies inside it.
            const auto touchesOutline =
                outline.intersectsLine ({(float) x, (float) y, (float) x + 1.0f, (float) y + 1.0f}) ||
                outline.intersectsLine ({(float) x + 1.0f, (float) y, (float) x, (float) y + 1.0f}) ||
                outline.contains ((float) x + 0.5f, (float) y + 0.5f);

            if (touchesOutline)
                continue;

            ++checked;
            ASSERT_EQ (image.getPixelAt (x, y), background) << "at " << x << ", " << y;
        }

    EXPECT_GT (checked, 15000);
    // The panel's centre must change, which shows that something was painted at all.
    EXPECT_NE (image.getPixelAt (100, 80), background);
}

TEST (PanelPainting, TransparentShadowColourDrawsNoShadow)
{
    auto style = withoutShadows (makeDefaultPanelStyle());
    const auto cachedBefore = getNumCachedShadowImages();

    // Invisible shadows with a different spread and blur must render identically, showing that
    // they are skipped rather than drawn at zero alpha.
    auto otherShadowShapes = style;
    otherShadowShapes.shadow1.spread = 25.0f;
    otherShadowShapes.shadow2.blurRadius = 6;

    const juce::Rectangle<float> bounds (20.0f, 20.0f, 150.0f, 110.0f);
    const auto image = paintPanelOnBackground (bounds, style);

    EXPECT_EQ (getNumCachedShadowImages(), cachedBefore);
    EXPECT_TRUE (samePixels (image, paintPanelOnBackground (bounds, otherShadowShapes)));

    // With the shadows, the same panel is darker near its top, where both shadows reach inside.
    const auto shadowed = paintPanelOnBackground (bounds, makeDefaultPanelStyle());
    // At (95, 40), inside the panel near its top, the shadows darken the green channel.
    EXPECT_LT (shadowed.getPixelAt (95, 40).getGreen(), image.getPixelAt (95, 40).getGreen());
}

TEST (PanelPainting, ShadowStrengthFollowsTheStyleAlphaNotItsColour)
{
    struct Case
    {
        juce::uint32 shadowColour;
        int expectedGrey;
    };

    // Over white, a full-coverage mask of alpha a filled with opaque black leaves 255 - a.
    const Case cases[] = {
        {0x7A000000, 255 - 0x7A},
        {0x7AFF2040, 255 - 0x7A},
        {0x3B000000, 255 - 0x3B},
        {0x3BFFFFFF, 255 - 0x3B},
    };

    // Equal alpha with a different RGB gives the same grey, because the shadow is filled with the
    // current colour, black here, at the style colour's alpha.
    for (const auto& c : cases)
    {
        auto image = makeFilledImage (220, 220, juce::Colours::white);
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        // The last three arguments are blur radius, spread and vertical offset, as the placement
        // test below shows.
        drawSoftShadow (g, {30.0f, 30.0f, 160.0f, 160.0f}, 12.0f, juce::Colour (c.shadowColour), 10, 0.0f, 0.0f);

        const auto centre = image.getPixelAt (110, 110);
        EXPECT_NEAR (centre.getRed(), c.expectedGrey, 1) << std::hex << c.shadowColour;
        EXPECT_EQ (centre.getRed(), centre.getGreen());
        EXPECT_EQ (centre.getRed(), centre.getBlue());
        // The blur softens the edge: half strength where the rectangle ends, nothing far outside.
        EXPECT_NEAR (image.getPixelAt (30, 110).getRed(), 255 - (255 - c.expectedGrey) / 2, 8);
        // x = 2 lies far enough outside the blurred edge to stay pure white.
        EXPECT_EQ (image.getPixelAt (2, 110), juce::Colours::white);
    }
}

TEST (PanelPainting, ShadowIsPlacedBySpreadAndOffset)
{
    auto image = makeFilledImage (200, 200, juce::Colours::white);
    juce::Graphics g (image);
    g.setColour (juce::Colours::black);
    // A blur of 2 keeps the edges nearly hard, so pixels a few px either side of each edge are
    // fully black or fully white.
    drawSoftShadow (g, {60.0f, 60.0f, 80.0f, 80.0f}, 0.0f, juce::Colour (0xFF000000), 2, 10.0f, 20.0f);

    // Spread 10 and offset 20 make the shadow the rectangle (50, 70) to (150, 170).
    EXPECT_EQ (image.getPixelAt (100, 75).getRed(), 0);
    EXPECT_EQ (image.getPixelAt (100, 165).getRed(), 0);
    EXPECT_EQ (image.getPixelAt (100, 62).getRed(), 255);
    EXPECT_EQ (image.getPixelAt (100, 178).getRed(), 255);
    EXPECT_EQ (image.getPixelAt (42, 120).getRed(), 255);
    EXPECT_EQ (image.getPixelAt (55, 120).getRed(), 0);
}

TEST (PanelPainting, PanelsThreePixelsHighGetNoHighlightOrShade)
{
    // Strong red and blue make any trace of highlight or shade visible in the comparison.
    auto plain = makeDefaultPanelStyle();
    plain.cornerRadius = 1.0f;
    plain.highlight = juce::Colour (0xFFFF0000);
    plain.shade = juce::Colour (0xFF0000FF);

    auto withoutHighlightAndShade = plain;
    withoutHighlightAndShade.highlight = juce::Colour (0x00000000);
    withoutHighlightAndShade.shade = juce::Colour (0x00000000);

    // For heights of 1 to 3, the renders with and without highlight and shade must match pixel for
    // pixel.
    for (const auto height : {1.0f, 2.0f, 3.0f})
    {
        const juce::Rectangle<float> bounds (10.0f, 10.0f, 80.0f, height);
        EXPECT_TRUE (samePixels (paintPanelOnBackground (bounds, plain, 100, 20),
                                 paintPanelOnBackground (bounds, withoutHighlightAndShade, 100, 20)))
            << "height " << height;
    }

    // A taller panel does show them, so the comparison above can fail.
    const juce::Rectangle<float> taller (10.0f, 2.0f, 80.0f, 12.0f);
    EXPECT_FALSE (samePixels (paintPanelOnBackground (taller, plain, 100, 20),
                              paintPanelOnBackground (taller, withoutHighlightAndShade, 100, 20)));
}

TEST (ShadowCache, SameSizeSharesImagesAndAResizeAddsTwo)
{
    auto style = makeDefaultPanelStyle();
    style.cornerRadius = 12.0f;

    const auto first = getNumCachedShadowImages();
    // A new panel size adds two entries, one for each shadow of the style.
    paintPanelOnBackground ({0.0f, 0.0f, 137.0f, 91.0f}, style);
    EXPECT_EQ (getNumCachedShadowImages(), first + 2);

    // The same size at another position reuses both entries.
    paintPanelOnBackground ({30.0f, 20.0f, 137.0f, 91.0f}, style);
    EXPECT_EQ (getNumCachedShadowImages(), first + 2);

    // One pixel wider is a new size, so two more entries are added.
    paintPanelOnBackground ({0.0f, 0.0f, 138.0f, 91.0f}, style);
    EXPECT_EQ (getNumCachedShadowImages(), first + 4);

    // 137 + 16 by 91 + 16 with blur 52 finds the entry painting made, since the count stays at
    // first + 4. A corner radius of 12.004 maps to the same image as 12. The width adds a margin
    // of 2 * blur + 6 on each side: 153 + 2 * 110 = 373.
    const auto& image = getCachedShadowImage (137 + 16, 91 + 16, 12.0f, style.shadow1.colour, 52);
    EXPECT_EQ (&image, &getCachedShadowImage (137 + 16, 91 + 16, 12.004f, style.shadow1.colour, 52));
    EXPECT_EQ (image.getWidth(), 137 + 16 + 2 * (2 * 52 + 6));
    EXPECT_EQ (getNumCachedShadowImages(), first + 4);
}

TEST (ShadowCache, TooSmallValuesAreRaised)
{
    // Sizes of -5 and 0 are raised to 1, and a blur of 0 to 2.
    const auto& image = getCachedShadowImage (-5, 0, 3.0f, juce::Colour (0x80000000), 0);

    // 1 x 1 pixel with the margin of the minimum blur radius 2: 1 + 2 (2 * 2 + 6).
    EXPECT_EQ (image.getWidth(), 21);
    EXPECT_EQ (image.getHeight(), 21);
    // The raised request hits the same entry as asking for 1 x 1 with blur 2 directly.
    EXPECT_EQ (&image, &getCachedShadowImage (1, 1, 3.0f, juce::Colour (0x80000000), 2));
}
