/*
 * Paints rounded, gradient-filled panels with blurred shadows, caching each rendered shadow image
 * by size, corner radius, blur radius and colour. renderShadowImage fills a rounded rectangle
 * inside a margin wide enough for the blur and blurs the image in place. getCachedShadowImage
 * renders an image on the first request for a key and returns the stored one afterwards.
 * drawSoftShadow sizes and places that image. paintPanel clips to the panel's outline, then draws
 * two shadows, the fill, a top highlight, a bottom shade and the outline. Entries are only ever
 * added to the cache.
 */
#include "ui/PanelPainting.h"

#include "ui/StackBlur.h"

#include <map>
#include <tuple>

namespace
{
constexpr int minBlurRadius = 2;
constexpr int maxBlurRadius = 254;

// The margin leaves room for the blur to spread. Example: radius 10 gives a margin of 26, so a 100
// by 50 shadow renders into a 152 by 102 image.
int getShadowMargin (int blurRadius) { return 2 * blurRadius + 6; }

// A function-local static, so the map is built on first use.
std::map<ShadowKey, juce::Image>& getShadowCache()
{
    static std::map<ShadowKey, juce::Image> cache;
    return cache;
}
} // namespace

bool ShadowKey::operator<(const ShadowKey& other) const
{
    // A strict ordering over all five fields, as std::map needs; two keys are the same image only
    // when every field matches.
    return std::tie (width, height, cornerRadiusHundredths, blurRadius, colour) <
           std::tie (other.width, other.height, other.cornerRadiusHundredths, other.blurRadius, other.colour);
}

juce::Image renderShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    // Sizes below 1 are raised to 1, so the image is never empty.
    const auto w = juce::jmax (width, 1);
    const auto h = juce::jmax (height, 1);
    const auto margin = getShadowMargin (blurRadius);

    juce::Image image (juce::Image::ARGB, w + 2 * margin, h + 2 * margin, true);

    {
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle ((float) margin, (float) margin, (float) w, (float) h, cornerRadius);
    }

    if (image.getWidth() > 0 && image.getHeight() > 0 && blurRadius > 0)
    {
        // Blur radii passed to the blur functions are kept in 2 to 254.
        const auto radius = juce::jlimit (minBlurRadius, maxBlurRadius, blurRadius);

        switch (image.getFormat())
        {
            case juce::Image::ARGB:
                blurImageARGB (image, radius);
                break;
            case juce::Image::RGB:
                blurImageRGB (image, radius);
                break;
            case juce::Image::SingleChannel:
                blurImageSingleChannel (image, radius);
                break;
            case juce::Image::UnknownFormat:
            default:
                break;
        }
    }

    return image;
}

const juce::Image& getCachedShadowImage (int width, int height, float cornerRadius, juce::Colour colour, int blurRadius)
{
    // The corner radius is keyed in hundredths, so radii that round to the same hundredth share
    // one image. Example: 12.0 and 12.004 both key as 1200.
    const ShadowKey key{juce::jmax (width, 1), juce::jmax (height, 1), juce::roundToInt (cornerRadius * 100.0f),
                        juce::jmax (blurRadius, minBlurRadius), (int) colour.getARGB()};

    auto& cache = getShadowCache();

    if (const auto found = cache.find (key); found != cache.end())
        return found->second;

    // std::map keeps references to its values valid across later inserts, so the returned
    // reference stays usable while other shadows are added.
    return cache.emplace (key, renderShadowImage (key.width, key.height, cornerRadius, colour, key.blurRadius))
        .first->second;
}

size_t getNumCachedShadowImages() { return getShadowCache().size(); }

void drawSoftShadow (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerRadius, juce::Colour colour,
                     int blurRadius, float spread, float offsetY)
{
    if (colour.getAlpha() == 0)
        return;

    // The cache renders radii below the minimum at the minimum; place the image by the same radius
    // so its margin is the one it was rendered with.
    blurRadius = juce::jmax (blurRadius, minBlurRadius);

    // Spread grows the shadow on every side. Example: 200 by 80 bounds with spread 4 give a 208 by
    // 88 shadow; a negative spread can shrink it to no less than 1 by 1.
    const auto shadowWidth = juce::jmax (1, juce::roundToInt (juce::jmax (bounds.getWidth() + 2.0f * spread, 0.0f)));
    const auto shadowHeight = juce::jmax (1, juce::roundToInt (juce::jmax (bounds.getHeight() + 2.0f * spread, 0.0f)));

    const auto& image = getCachedShadowImage (shadowWidth, shadowHeight, cornerRadius, colour, blurRadius);
    const auto margin = getShadowMargin (blurRadius);

    // Subtracting the margin lines the rectangle inside the image up with the spread bounds, moved
    // down by offsetY.
    const auto left = juce::roundToInt (bounds.getX() - spread) - margin;
    const auto top = juce::roundToInt (bounds.getY() - spread + offsetY) - margin;

    if (!image.isValid() || g.getClipBounds().isEmpty())
        return;

    // Drawn as a mask: the shadow takes the context's colour, its strength the style's alpha.
    g.drawImageAt (image, left, top, true);
}

void paintPanel (juce::Graphics& g, juce::Rectangle<float> bounds, const PanelStyle& style)
{
    const auto x = bounds.getX();
    const auto y = bounds.getY();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();
    const auto r = style.cornerRadius;

    juce::Path outlinePath;
    outlinePath.addRoundedRectangle (x, y, w, h, r);

    // The saved state restores the clip and fill when the function returns, so the caller's
    // Graphics is left as it was.
    juce::Graphics::ScopedSaveState savedState (g);

    // Clip first, so the shadows, which reach past the panel, never touch anything around it.
    g.reduceClipRegion (outlinePath);

    // Both shadows are drawn the same way; a transparent shadow colour makes drawSoftShadow return
    // without drawing.
    for (const auto* shadow : {&style.shadow1, &style.shadow2})
        drawSoftShadow (g, bounds, r, shadow->colour, shadow->blurRadius, shadow->spread, shadow->offsetY);

    g.setGradientFill (juce::ColourGradient (style.fillTop, x, y, style.fillBottom, x, y + h, false));
    g.fillRoundedRectangle (x, y, w, h, r);

    // Highlight and shade sit 1.5 pixels inside the edge, clear of the outline.
    const auto innerX = x + 1.5f;
    const auto innerY = y + 1.5f;
    const auto innerWidth = juce::jmax (w - 3.0f, 0.0f);
    const auto innerHeight = juce::jmax (h - 3.0f, 0.0f);
    const auto centreX = innerX + innerWidth * 0.5f;

    // Example: a panel 100 tall has an inner height of 97, a 46-pixel highlight fading down from
    // the top and a 52-pixel shade darkening towards the bottom.
    const auto highlightHeight = juce::jmin (innerHeight, 0.46f * h);

    if (highlightHeight > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (style.highlight, centreX, innerY,
                                                 style.highlight.withAlpha ((juce::uint8) 0), centreX,
                                                 innerY + highlightHeight, false));
        g.fillRect (innerX, innerY, innerWidth, highlightHeight);
    }

    const auto shadeHeight = juce::jmin (innerHeight, 0.52f * h);

    if (shadeHeight > 0.0f)
    {
        const auto shadeTop = innerY + innerHeight - shadeHeight;
        g.setGradientFill (juce::ColourGradient (style.shade.withAlpha ((juce::uint8) 0), centreX, shadeTop,
                                                 style.shade, centreX, innerY + innerHeight, false));
        g.fillRect (innerX, shadeTop, innerWidth, shadeHeight);
    }

    g.setColour (style.outline);
    // Inset by half a pixel, so a one-pixel stroke lies fully inside the bounds and the clip.
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (w - 1.0f, 0.0f), juce::jmax (h - 1.0f, 0.0f), r,
                            style.outlineThickness);
}
