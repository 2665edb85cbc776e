// The committed background pictures and knob faces: sizes, transparency, pointer direction, and
// that the three backgrounds share one layout so cross-fading between them changes only the surface.

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace
{
constexpr int windowWidth = 752;
constexpr int windowHeight = 608;
constexpr int backgroundScale = 2;

const char* const backgroundFiles[] = {"QUOR_BG.png", "QUOR_BG_QUORTER.png", "QUOR_BG_CLEAN.png"};

const char* const knobFiles[] = {"QUOR_Knob_Pink.png",  "QUOR_Knob_Red.png",    "QUOR_Knob_Orange.png",
                                 "QUOR_Knob_Green.png", "QUOR_Knob_Yellow.png", "QUOR_Knob_Blue.png",
                                 "QUOR_Knob_Black.png", "QUOR_Knob_White.png"};

juce::File imageFile (const char* name)
{
    return juce::File (QUORVEL_SOURCE_DIR).getChildFile ("resources/images").getChildFile (name);
}

juce::Image loadImage (const char* name) { return juce::ImageFileFormat::loadFrom (imageFile (name)); }

float luminance (juce::Colour colour)
{
    return 0.2126f * (float) colour.getRed() + 0.7152f * (float) colour.getGreen() + 0.0722f * (float) colour.getBlue();
}

/** A window-pixel rectangle as image pixels of a background. */
juce::Rectangle<int> inBackground (juce::Rectangle<int> windowArea) { return windowArea * backgroundScale; }

// A pixel is ink when its brightness differs from the area's median, which is the surface as
// long as the print covers less than half the area, by more than texture or dust ever do.
constexpr float inkContrast = 32.0f;

/** Which pixels of an area, row by row, are ink; and whether the ink is on the whole lighter than
    the surface. */
struct InkMask
{
    std::vector<bool> isInk;
    bool lighterThanSurface = false;
};

InkMask inkMask (const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    std::vector<float> levels;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            levels.push_back (luminance (pixels.getPixelColour (x, y)));

    auto sorted = levels;
    std::nth_element (sorted.begin(), sorted.begin() + (long) sorted.size() / 2, sorted.end());
    const auto surface = sorted[sorted.size() / 2];

    InkMask mask;
    auto balance = 0.0f;

    for (auto level : levels)
    {
        const auto isInk = std::abs (level - surface) > inkContrast;
        mask.isInk.push_back (isInk);
        balance += isInk ? level - surface : 0.0f;
    }

    mask.lighterThanSurface = balance > 0.0f;
    return mask;
}

/** The share of an area that is ink. */
float inkShare (const juce::Image& image, juce::Rectangle<int> area)
{
    const auto mask = inkMask (image, area).isInk;
    return (float) std::count (mask.begin(), mask.end(), true) / (float) mask.size();
}

/** The average colour of the ink pixels of an area (black when there are none). */
juce::Colour meanInkColour (const juce::Image& image, juce::Rectangle<int> area)
{
    const auto mask = inkMask (image, area).isInk;
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    int count = 0;
    size_t index = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x, ++index)
        {
            if (!mask[index])
                continue;

            const auto colour = image.getPixelAt (x, y);
            red += (float) colour.getRed();
            green += (float) colour.getGreen();
            blue += (float) colour.getBlue();
            ++count;
        }
    }

    if (count == 0)
        return juce::Colours::black;

    const auto n = (float) count;
    return juce::Colour ((juce::uint8) (red / n), (juce::uint8) (green / n), (juce::uint8) (blue / n));
}

float meanLuminance (const juce::Image& image, juce::Rectangle<int> area)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    double sum = 0.0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += (double) luminance (pixels.getPixelColour (x, y));

    return (float) (sum / (double) (area.getWidth() * area.getHeight()));
}

float hueDistance (juce::Colour a, juce::Colour b)
{
    const auto d = std::abs (a.getHue() - b.getHue());
    return std::min (d, 1.0f - d);
}

// Printed marks, in window pixels, under the knobs and around the meter of the editor's layout.
struct PrintedMark
{
    const char* what;
    juce::Rectangle<int> area;
    bool darkOnLightSurface; // false for the coloured knob captions, which keep their hue
};

const PrintedMark printedMarks[] = {
    {"FET", {64, 248, 96, 20}, false},
    {"TUBE", {224, 248, 96, 20}, false},
    {"TAPE", {384, 248, 96, 20}, false},
    {"PUNCH", {64, 440, 96, 20}, false},
    {"QUOR", {224, 440, 96, 20}, false},
    {"WARMTH", {384, 440, 96, 20}, false},
    {"in", {56, 550, 48, 16}, true},
    {"high-pass curve", {152, 550, 48, 16}, true},
    {"depth", {248, 550, 48, 16}, true},
    {"tone", {344, 550, 48, 16}, true},
    {"low-pass curve", {440, 550, 48, 16}, true},
    {"out", {560, 550, 48, 16}, true},
    {"meter caption OUT", {560, 408, 48, 18}, true},
    {"product name", {708, 412, 38, 188}, true},
};

// The caption under each large knob (the first six marks above) takes the colour of that knob's face.
const char* const captionedKnobFiles[] = {"QUOR_Knob_Pink.png",  "QUOR_Knob_Red.png",    "QUOR_Knob_Orange.png",
                                          "QUOR_Knob_Green.png", "QUOR_Knob_Yellow.png", "QUOR_Knob_Blue.png"};

// Where the top-bar buttons sit on the band.
const juce::Rectangle<int> topBarButtons[] = {
    {172, 15, 334, 34}, {518, 15, 34, 34}, {558, 15, 34, 34}, {606, 15, 34, 34}, {654, 15, 50, 34}};

const juce::Rectangle<int> logoArea{32, 0, 128, 64};
const juce::Rectangle<int> bareSurface{624, 84, 64, 32};

} // namespace

TEST (ArtworkFiles, BackgroundsAreTwiceTheWindowAndFitTheBudget)
{
    for (const auto* name : backgroundFiles)
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (imageFile (name).existsAsFile());
        EXPECT_LT (imageFile (name).getSize(), 2 * 1024 * 1024);

        const auto image = loadImage (name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), windowWidth * backgroundScale);
        EXPECT_EQ (image.getHeight(), windowHeight * backgroundScale);
    }
}

TEST (ArtworkFiles, KnobFacesAreSquareRoundAndOpaqueInside)
{
    for (const auto* name : knobFiles)
    {
        SCOPED_TRACE (name);
        ASSERT_TRUE (imageFile (name).existsAsFile());
        EXPECT_LT (imageFile (name).getSize(), 100 * 1024);

        const auto image = loadImage (name);
        ASSERT_TRUE (image.isValid());
        ASSERT_EQ (image.getWidth(), image.getHeight());
        EXPECT_GE (image.getWidth(), 256);
        ASSERT_TRUE (image.hasAlphaChannel());

        const auto size = image.getWidth();
        const auto corner = size / 8; // well outside the inscribed circle
        int visibleCornerPixels = 0;

        for (int y = 0; y < corner; ++y)
            for (int x = 0; x < corner; ++x)
                for (auto [px, py] : {std::pair (x, y), std::pair (size - 1 - x, y), std::pair (x, size - 1 - y),
                                      std::pair (size - 1 - x, size - 1 - y)})
                    visibleCornerPixels += image.getPixelAt (px, py).getAlpha() != 0 ? 1 : 0;

        EXPECT_EQ (visibleCornerPixels, 0);

        // The knob fills the picture: opaque from the middle out to near the edge in every direction.
        const auto centre = size / 2;
        for (int r = 0; r < size * 45 / 100; r += 4)
        {
            EXPECT_EQ (image.getPixelAt (centre, centre + r).getAlpha(), 255) << "below centre at " << r;
            EXPECT_EQ (image.getPixelAt (centre - r, centre).getAlpha(), 255) << "left of centre at " << r;
            EXPECT_EQ (image.getPixelAt (centre + r, centre).getAlpha(), 255) << "right of centre at " << r;
        }
    }
}

TEST (ArtworkFiles, KnobPointerIsStraightUp)
{
    // At rotation 0 the pointer sits above the centre: the pixel there differs clearly from the
    // pixels at the same distance to the left, right and below, which all show the plain face.
    for (const auto* name : knobFiles)
    {
        SCOPED_TRACE (name);
        const auto image = loadImage (name);
        ASSERT_TRUE (image.isValid());

        const auto centre = image.getWidth() / 2;
        const auto reach = image.getWidth() * 3 / 10;
        const auto up = luminance (image.getPixelAt (centre, centre - reach));
        const auto left = luminance (image.getPixelAt (centre - reach, centre));
        const auto right = luminance (image.getPixelAt (centre + reach, centre));
        const auto down = luminance (image.getPixelAt (centre, centre + reach));

        EXPECT_GT (std::abs (up - left), 60.0f);
        EXPECT_GT (std::abs (up - right), 60.0f);
        EXPECT_GT (std::abs (up - down), 60.0f);
        EXPECT_LT (std::abs (left - right), 12.0f);
        EXPECT_LT (std::abs (left - down), 12.0f);
    }
}

TEST (ArtworkFiles, BackgroundsCarryTheirMarksInTheSamePlaces)
{
    for (const auto* name : backgroundFiles)
    {
        SCOPED_TRACE (name);
        const auto image = loadImage (name);
        ASSERT_TRUE (image.isValid());

        for (const auto& mark : printedMarks)
            EXPECT_GT (inkShare (image, inBackground (mark.area)), 0.025f) << mark.what;

        EXPECT_GT (inkShare (image, inBackground (logoArea)), 0.025f) << "logo";

        // The buttons of the top bar sit on plain band.
        for (const auto& button : topBarButtons)
            EXPECT_LT (inkShare (image, inBackground (button)), 0.002f) << button.toString();
    }
}

TEST (ArtworkFiles, BackgroundsPrintTheSameShapes)
{
    // Pixel by pixel, the ink of each mark covers mostly the same pixels on every surface (the worn
    // surface loses some of it), so a cross-fade leaves the captions standing still.
    const auto reference = loadImage (backgroundFiles[0]);
    ASSERT_TRUE (reference.isValid());

    for (const auto* name : {backgroundFiles[1], backgroundFiles[2]})
    {
        SCOPED_TRACE (name);
        const auto other = loadImage (name);
        ASSERT_TRUE (other.isValid());

        for (const auto& mark : printedMarks)
        {
            const auto a = inkMask (reference, inBackground (mark.area)).isInk;
            const auto b = inkMask (other, inBackground (mark.area)).isInk;
            int both = 0, either = 0;

            for (size_t i = 0; i < a.size(); ++i)
            {
                both += (a[i] && b[i]) ? 1 : 0;
                either += (a[i] || b[i]) ? 1 : 0;
            }

            ASSERT_GT (either, 0) << mark.what;
            EXPECT_GT ((float) both / (float) either, 0.5f) << mark.what;
        }
    }
}

TEST (ArtworkFiles, BackgroundsDifferInSurface)
{
    const auto grey = loadImage ("QUOR_BG.png");
    const auto worn = loadImage ("QUOR_BG_QUORTER.png");
    const auto light = loadImage ("QUOR_BG_CLEAN.png");
    ASSERT_TRUE (grey.isValid() && worn.isValid() && light.isValid());

    const auto greyLevel = meanLuminance (grey, inBackground (bareSurface));
    const auto wornLevel = meanLuminance (worn, inBackground (bareSurface));
    const auto lightLevel = meanLuminance (light, inBackground (bareSurface));

    EXPECT_GT (greyLevel, 30.0f);
    EXPECT_LT (greyLevel, 90.0f);
    EXPECT_LT (wornLevel, greyLevel - 12.0f);
    EXPECT_GT (lightLevel, 170.0f);

    // The near-black surface is textured; the dark grey one is even.
    auto roughness = [] (const juce::Image& image)
    {
        const auto area = inBackground (bareSurface);
        const auto mean = meanLuminance (image, area);
        double sum = 0.0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto deviation = (double) (luminance (image.getPixelAt (x, y)) - mean);
                sum += deviation * deviation;
            }

        return (float) std::sqrt (sum / (double) (area.getWidth() * area.getHeight()));
    };

    EXPECT_GT (roughness (worn), 1.5f * roughness (grey));
}

TEST (ArtworkFiles, CaptionsAreDarkOnTheLightSurfaceAndLightOnTheDarkOnes)
{
    for (const auto* name : backgroundFiles)
    {
        SCOPED_TRACE (name);
        const auto image = loadImage (name);
        ASSERT_TRUE (image.isValid());
        const auto isLight = juce::String (name) == "QUOR_BG_CLEAN.png";

        for (const auto& mark : printedMarks)
        {
            if (!mark.darkOnLightSurface)
                continue;

            EXPECT_EQ (inkMask (image, inBackground (mark.area)).lighterThanSurface, !isLight) << mark.what;
        }
    }
}

TEST (ArtworkFiles, KnobCaptionsTakeTheColourOfTheirKnob)
{
    for (const auto* name : backgroundFiles)
    {
        SCOPED_TRACE (name);
        const auto background = loadImage (name);
        ASSERT_TRUE (background.isValid());

        for (size_t i = 0; i < std::size (captionedKnobFiles); ++i)
        {
            const auto& caption = printedMarks[i];
            const auto knob = loadImage (captionedKnobFiles[i]);
            ASSERT_TRUE (knob.isValid());

            // Below the centre the face shows no pointer.
            const auto face = knob.getPixelAt (knob.getWidth() / 2, knob.getHeight() * 7 / 10);
            const auto ink = meanInkColour (background, inBackground (caption.area));

            EXPECT_LT (hueDistance (face, ink), 0.05f) << caption.what << ": face " << face.toDisplayString (false)
                                                       << ", caption " << ink.toDisplayString (false);
            EXPECT_GT (ink.getSaturation(), 0.3f) << caption.what;
        }
    }
}
